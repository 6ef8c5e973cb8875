/*
 * Turns a typed address into the http or https folder URL an update reads from, using libcurl's
 * URL parser, and forms list and file URLs by appending an escaped name. FromAddress parses the
 * address, checks scheme and host, rewrites the path to a folder and clears query and fragment
 * before keeping the result; ListUrl and FileUrl only concatenate onto it.
 */
#include "update_source.h"


#include "platform/runtime/ascii_case.h"

#include <curl/curl.h>

#include <memory>

namespace vexorin {

namespace {

constexpr std::string_view kListName = "imglist.dat";

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, TextDeleter>;

// Returns an owned copy of one URL part, released with curl_free, or null when curl cannot give
// that part.
CurlText GetPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
    return CurlText(text);
}

// For example, "/pics/IMGLIST.DAT" loses its last part and becomes "/pics/", and "/pics" gains a
// slash. With no slash at all, rfind gives npos, npos + 1 wraps to 0, and the whole path is
// compared.
std::string FolderPath(std::string path) {
    const std::size_t lastSlash = path.rfind('/');
    if (platform::EqualsIgnoringAsciiCase(std::string_view(path).substr(lastSlash + 1), kListName))
        path.erase(lastSlash + 1);
    else if (!path.ends_with('/'))
        path += '/';
    return path;
}

}  // namespace

std::optional<UpdateSource> UpdateSource::FromAddress(const std::string& address) {
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return std::nullopt;

    const CurlText scheme = GetPart(url.get(), CURLUPART_SCHEME);
    const CurlText host = GetPart(url.get(), CURLUPART_HOST);
    if (!scheme || !host || (std::string_view(scheme.get()) != "http" && std::string_view(scheme.get()) != "https"))
        return std::nullopt;

    const CurlText path = GetPart(url.get(), CURLUPART_PATH);
    const std::string folder = FolderPath(path ? path.get() : "/");
    if (curl_url_set(url.get(), CURLUPART_PATH, folder.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_QUERY, nullptr, 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK)
        return std::nullopt;
    const CurlText folderUrl = GetPart(url.get(), CURLUPART_URL);
    if (!folderUrl) return std::nullopt;
    return UpdateSource(folderUrl.get());
}

std::string UpdateSource::ListUrl() const { return FileUrl(kListName); }

std::string UpdateSource::FileUrl(std::string_view name) const {
    const CurlText escaped(curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size())));
    return folderUrl_ + (escaped ? escaped.get() : "");
}

}  // namespace vexorin
