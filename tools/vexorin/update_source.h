#pragma once
// The web folder an update comes from: the image list and every picture share it.
#include <optional>
#include <string>
#include <string_view>

namespace vexorin {

class UpdateSource {
public:
    // Only http and https addresses. An address whose last path part is imglist.dat names the list
    // itself; any other address names the folder that holds it. Query and fragment are dropped.
    static std::optional<UpdateSource> FromAddress(const std::string& address);

    std::string ListUrl() const;
    std::string FileUrl(std::string_view name) const;  // name is percent-encoded

private:
    explicit UpdateSource(std::string folderUrl) : folderUrl_(std::move(folderUrl)) {}
    std::string folderUrl_;  // ends with "/"
};

}  // namespace vexorin
