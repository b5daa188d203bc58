#include "gfx/picture_loader.h"

#include <algorithm>
#include <optional>

#include "gfx/image.h"
#include "gfx/stretch.h"

namespace gfx {

namespace {

constexpr size_t kRgbRowBytes = size_t{kScreenWidth} * 3;
constexpr size_t kRgbBytes = kRgbRowBytes * kScreenHeight;
// What an entry costs besides its pixels, so that refusals count too.
constexpr size_t kEntryBytes = 1024;
// A file still changing after this many fits is kept as the last fit saw it.
constexpr int kFitAttempts = 3;

// The picture fitted on plain memory of eight bits a channel, by the very
// load the scenes used before, so that every surface made from it holds
// the bytes that load gave.
// The picture's fit, and what the open that read it found of the file: the
// version of the file the fit was made from.
void FitInto(const std::string& path, std::vector<uint8_t>& rgb, shared::Trace& trace,
             std::optional<platform::FileIdentity>& read) {
    Display plain;
    plain.DisplayDevice = std::make_unique<Device>();
    plain.DisplayDevice->format = platform::PixelFormat::Xrgb8888;
    platform::RegularFileInfo opened;
    opened.inode = ~uint64_t{0};  // untouched: the open failed
    const SurfacePtr fitted = LoadImageToSurface(plain, path, platform::MemoryPlacement::System, trace, &opened);
    if (opened.inode != ~uint64_t{0}) {
        read = platform::FileIdentity{.exists = true,
                                      .regular = true,
                                      .device = opened.device,
                                      .inode = opened.inode,
                                      .size = opened.size,
                                      .modifiedNanoseconds = opened.modifiedNanoseconds};
    }
    if (!fitted) return;
    rgb.resize(kRgbBytes);
    uint8_t* out = rgb.data();
    for (int32_t y = 0; y < kScreenHeight; ++y) {
        const uint8_t* in = fitted->Row(y);
        // Little-endian 0x00RRGGBB: blue, green, red, unused.
        for (int32_t x = 0; x < kScreenWidth; ++x, in += 4, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

size_t CostOf(const std::vector<uint8_t>& rgb) { return rgb.size() + kEntryBytes; }

}  // namespace

PictureLoader::PictureLoader(platform::FrontEnd& frontEnd) : frontEnd_(frontEnd) {}

PictureLoader::~PictureLoader() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool PictureLoader::WithinFrame() const { return frontEnd_.LoadsWithinFrame(); }

const PictureLoader::Fitted* PictureLoader::Find(const std::string& path, const platform::FileIdentity& file) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->path != path || !(it->file == file)) continue;
        it->lastUse = ++uses_;
        cache_.splice(cache_.begin(), cache_, it);
        return &cache_.front();
    }
    return nullptr;
}

void PictureLoader::Enqueue(const std::string& path, LoadPriority priority) {
    if (path == inFlight_) return;
    const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == path; });
    if (queued != queue_.end()) {
        if (queued->priority <= priority) return;
        queue_.erase(queued);
    }
    // A new preview makes the previews and fits ahead still waiting stale.
    if (priority == LoadPriority::Preview) {
        std::erase_if(queue_, [](const Job& j) { return j.priority != LoadPriority::Entry; });
    }
    const auto at = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.priority > priority; });
    queue_.insert(at, Job{path, priority, 0});
    if (!worker_.joinable()) worker_ = std::thread(&PictureLoader::Run, this);
    wake_.notify_one();
}

void PictureLoader::Store(Fitted fitted) {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->path == fitted.path) {
            cachedBytes_ -= CostOf(it->rgb);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    fitted.lastUse = ++uses_;
    cachedBytes_ += CostOf(fitted.rgb);
    cache_.push_front(std::move(fitted));
    while (cachedBytes_ > kCacheBytes && cache_.size() > 1) {
        cachedBytes_ -= CostOf(cache_.back().rgb);
        cache_.pop_back();
    }
}

void PictureLoader::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const Job job = queue_.front();
        queue_.pop_front();
        inFlight_ = job.path;
        lock.unlock();

        Fitted fitted;
        fitted.path = job.path;
        fitted.file = platform::IdentifyFile(job.path);
        lock.lock();
        const bool known = Find(job.path, fitted.file) != nullptr;
        lock.unlock();
        bool settled = true;
        if (!known) {
            shared::Trace trace{.lines = {}, .echo = false};
            std::optional<platform::FileIdentity> read;
            FitInto(job.path, fitted.rgb, trace, read);
            fitted.trace = std::move(trace.lines);
            // The fit is kept under the file the open read from (its own
            // fstat); a refusal before any open under what the path named.
            if (read) fitted.file = *read;
            // A file written to while it was read is read again.
            const platform::FileIdentity after = platform::IdentifyFile(job.path);
            settled = after == fitted.file || job.attempts + 1 >= kFitAttempts;
            // One that kept changing is kept, at the last try, under what it is now.
            if (!(after == fitted.file)) fitted.file = after;
        }

        lock.lock();
        inFlight_.clear();
        if (!known) {
            ++fits_;
            ++fitsByPath_[job.path];
            if (settled) {
                Store(std::move(fitted));
            } else {
                queue_.push_front(Job{job.path, job.priority, job.attempts + 1});
            }
        }
        done_.notify_all();
    }
}

const PictureLoader::Fitted* PictureLoader::WaitFor(std::unique_lock<std::mutex>& lock, const std::string& path) {
    while (true) {
        lock.unlock();
        const platform::FileIdentity file = platform::IdentifyFile(path);
        lock.lock();
        if (const Fitted* fitted = Find(path, file)) return fitted;
        Enqueue(path, LoadPriority::Entry);
        done_.wait(lock);
    }
}

void PictureLoader::Request(const std::string& path, LoadPriority priority) {
    if (path.empty()) return;
    const platform::FileIdentity file = platform::IdentifyFile(path);
    std::unique_lock<std::mutex> lock(mutex_);
    if (Find(path, file)) return;
    Enqueue(path, priority);
    if (WithinFrame()) WaitFor(lock, path);
}

void PictureLoader::RequestAhead(const std::vector<std::string>& paths) {
    // Fits ahead change no frame, only when pictures arrive: a front end
    // that has every picture fitted within its frame needs none.
    if (WithinFrame()) return;
    std::vector<platform::FileIdentity> files;
    for (const std::string& path : paths) files.push_back(platform::IdentifyFile(path));
    const std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(queue_, [](const Job& j) { return j.priority == LoadPriority::Ahead; });
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!paths[i].empty() && !Find(paths[i], files[i])) Enqueue(paths[i], LoadPriority::Ahead);
    }
}

bool PictureLoader::Ready(const std::string& path) {
    if (path.empty()) return true;
    const platform::FileIdentity file = platform::IdentifyFile(path);
    std::unique_lock<std::mutex> lock(mutex_);
    if (Find(path, file)) return true;
    if (!WithinFrame()) return false;
    WaitFor(lock, path);
    return true;
}

SurfacePtr PictureLoader::Take(Display& display, const std::string& path, platform::MemoryPlacement placement,
                               shared::Trace& trace) {
    if (!display.DisplayDevice || path.empty()) return nullptr;
    const platform::FileIdentity file = platform::IdentifyFile(path);
    std::unique_lock<std::mutex> lock(mutex_);
    const Fitted* fitted = Find(path, file);
    if (!fitted) fitted = WaitFor(lock, path);
    for (const std::string& line : fitted->trace) shared::DiagnosticTrace(trace, line);
    if (fitted->rgb.empty()) return nullptr;
    SurfacePtr surface = CreatePlainSurface(display, kScreenWidth, kScreenHeight, placement);
    if (!surface) return nullptr;
    const PictureRows rows{fitted->rgb.data(), static_cast<ptrdiff_t>(kRgbRowBytes), kScreenWidth, kScreenHeight,
                           PixelOrder::Rgb, nullptr};
    if (CopyPictureToSurface(*surface, 0, 0, rows) != platform::Result::Ok) return nullptr;
    return surface;
}

uint64_t PictureLoader::Fits() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return fits_;
}

bool PictureLoader::Busy() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return !queue_.empty() || !inFlight_.empty();
}

uint64_t PictureLoader::FitsOf(const std::string& path) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = fitsByPath_.find(path);
    return it == fitsByPath_.end() ? 0 : it->second;
}

size_t PictureLoader::CachedBytes() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return cachedBytes_;
}

}  // namespace gfx
