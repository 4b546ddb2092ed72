// Where the Print dialog can send a job.
#pragma once

#include <string>
#include <vector>

namespace platform::commdlg {

inline constexpr char PDF_FILE_DESTINATION[] = "Print to PDF file";

struct CupsDestinations {
    std::vector<std::string> names;  // "queue" or "queue/instance"
    int defaultIndex = -1;           // the user's default destination, -1 for none
};

// Every CUPS destination; none (at once) when no CUPS daemon runs.
CupsDestinations ListCupsDestinations();

}  // namespace platform::commdlg
