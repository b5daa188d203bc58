// What a drop from a file manager carries: a text/uri-list of URIs, turned
// into file-system paths the one way every front end shares.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The local file-system path of every file URI, in order. Other schemes,
// URIs of other hosts and malformed entries are left out.
std::vector<std::string> PathsFromUris(const std::vector<std::string>& uris);

// The file URI of a path, made absolute against the working folder; empty
// when it has none.
std::string UriFromPath(const std::string& path);

// True for text that already is a URI ("scheme:..."), not a path.
bool LooksLikeUri(const std::string& text);

}  // namespace platform
