#pragma once

#include <cstdint>
#include <string>

#include "Classes/context/KVScreenContext.h"

struct KVExportRequest;

// The workout log of a year as the e-mail screen sends it: the year report alone through the
// server; from the device's mail, the report and the page of every session of the year zipped
// together, with a body that names both files.
class WkLogYearExport {
  public:
    explicit WkLogYearExport(const KVScreenContext& context);

    // Writes the files into the user file's temporary folder and fills the request; false when
    // any of them cannot be written, leaving none of them behind.
    bool write(KVExportRequest& request, std::int64_t year) const;
    // The device mail's body: every "[DATAFILE]" and "[HTMLFILE]" of `text` replaced by the
    // names of the two files, as they stand.
    static std::string messageBody(std::string text, const std::string& dataFile,
                                   const std::string& htmlFile);

  private:
    bool writePage(const std::string& path, std::int64_t year) const;

    KVScreenContext ctx_;
};
