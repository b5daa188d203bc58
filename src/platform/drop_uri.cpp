#include "platform/drop_uri.h"

#include <glib.h>

#include <cctype>
#include <filesystem>

namespace platform {

namespace {

bool IsLocalHost(const char* host) {
    if (!host || *host == '\0') return true;
    if (g_ascii_strcasecmp(host, "localhost") == 0) return true;
    return g_ascii_strcasecmp(host, g_get_host_name()) == 0;
}

}  // namespace

std::vector<std::string> PathsFromUris(const std::vector<std::string>& uris) {
    std::vector<std::string> paths;
    for (const std::string& uri : uris) {
        gchar* host = nullptr;
        gchar* path = g_filename_from_uri(uri.c_str(), &host, nullptr);
        // A file on another machine's disk is not one this game can open.
        if (path && IsLocalHost(host)) paths.emplace_back(path);
        g_free(path);
        g_free(host);
    }
    return paths;
}

std::string UriFromPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return {};
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
    if (!uri) return {};
    std::string out = uri;
    g_free(uri);
    return out;
}

bool LooksLikeUri(const std::string& text) {
    // RFC 3986: a letter, then letters, digits, '+', '-' or '.', then ':'.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 1; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ':') return i > 1;  // "C:" would be a drive, not a scheme
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

}  // namespace platform
