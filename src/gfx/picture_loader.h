// The fitted-picture cache and the loader thread: every picture the scenes
// show is fitted to the screen once per version of its file, on a thread
// of its own, and kept in a form of no display format, so that a change
// of display (or a rebuild after a lost screen) finds it still there.
//
// Scenes ask for a picture by path and take it once it is ready; they
// never wait on it, except where the front end wants every frame to come
// out the same on every run (the headless one): there a request is fitted
// before it returns. Only the frame thread touches the display: the loader
// fits into plain memory, and a picture becomes a surface when it is taken.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gfx/display.h"
#include "platform/file_identity.h"
#include "shared/trace.h"

namespace gfx {

// Why a picture is wanted, which decides what goes first: an entry waits
// for its pictures, a preview replaces the previews still waiting, and
// fits ahead of need run when nothing else waits.
enum class LoadPriority : uint8_t { Entry, Preview, Ahead };

class PictureLoader {
public:
    // At most this much of fitted pictures is kept, the least recently
    // used given up first.
    static constexpr size_t kCacheBytes = size_t{64} << 20;

    explicit PictureLoader(platform::FrontEnd& frontEnd);
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Asks for path's picture unless it is ready. A preview request drops
    // the previews and fits ahead still waiting; an entry's goes first.
    void Request(const std::string& path, LoadPriority priority);
    // Fits for later (the selection's neighbours), after everything else;
    // they replace the fits ahead still waiting.
    void RequestAhead(const std::vector<std::string>& paths);
    // True when path's picture, as its file is now, can be taken at once:
    // fitted, or known not to be showable.
    bool Ready(const std::string& path);
    // The picture as a new surface of the display in its format, or none
    // when it cannot be shown (missing, refused, not a picture; the
    // reasons go to trace, every time, as a load would trace them). Fitted
    // first, waiting, when it is not ready.
    SurfacePtr Take(Display& display, const std::string& path, platform::MemoryPlacement placement,
                    shared::Trace& trace);

    // Measuring aids: pictures fitted since start, and of them the ones of
    // this path; the bytes the cache holds.
    uint64_t Fits() const;
    // True while a picture is being fitted or waits to be.
    bool Busy() const;
    uint64_t FitsOf(const std::string& path) const;
    size_t CachedBytes() const;

private:
    struct Fitted {
        std::string path;
        platform::FileIdentity file;
        std::vector<uint8_t> rgb;  // 640 x 480 red, green, blue; empty: none
        std::vector<std::string> trace;
        uint64_t lastUse = 0;
    };
    struct Job {
        std::string path;
        LoadPriority priority;
        int attempts;
    };

    bool WithinFrame() const;
    // With the lock held.
    const Fitted* Find(const std::string& path, const platform::FileIdentity& file);
    void Enqueue(const std::string& path, LoadPriority priority);
    void Store(Fitted fitted);
    void Run();
    // Fits the picture unless it is there, and waits for it.
    const Fitted* WaitFor(std::unique_lock<std::mutex>& lock, const std::string& path);

    platform::FrontEnd& frontEnd_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> queue_;
    std::string inFlight_;
    std::list<Fitted> cache_;  // most recently used first
    size_t cachedBytes_ = 0;
    uint64_t uses_ = 0;
    uint64_t fits_ = 0;
    std::map<std::string, uint64_t> fitsByPath_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace gfx
