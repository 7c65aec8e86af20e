// host/common/snapshots.cpp: the snapshots asked for, kept and written.
#include "host/common/snapshots.h"

#include "host/common/key_script.h"
#include "host/common/snapshot_png.h"
#include "support/input_text.h"

// Parses snapshot requests, remembers which frames they need, and writes their files once the run
// is over. The option rule appends to a list, the keeper takes the frame numbers from it, screens
// are captured as those frames start, and Write walks the list again. Screens are kept by frame,
// so several files asked for the same frame share one capture.
Result<SnapshotRequest> ParseSnapshot(const std::string& value)
{
    // The first colon splits, so later ones belong to the file name: 120:C:\a.png is frame 120 and
    // C:\a.png.
    const std::size_t colon = value.find(':');
    const auto frame = colon == std::string::npos ? std::nullopt : ParseDecimal(std::string_view(value).substr(0, colon), MaxFrame);
    if (!frame) return Fail("--snapshot " + Quoted(value) + ": expected FRAME:FILE with a decimal frame");
    SnapshotRequest request{*frame, value.substr(colon + 1)};
    if (request.file.empty()) return Fail("--snapshot " + Quoted(value) + ": no file name after the colon");
    return request;
}

std::function<Status(const std::string&)> AppendSnapshotTo(std::vector<SnapshotRequest>& requests)
{
    // The list is captured by reference and must outlive the returned function.
    return [&requests](const std::string& value) -> Status {
        Result<SnapshotRequest> request = ParseSnapshot(value);
        if (!request) return Fail(request.error());
        requests.push_back(*request);
        return {};
    };
}

SnapshotKeeper::SnapshotKeeper(const std::vector<SnapshotRequest>& requests)
{
    for (const SnapshotRequest& request : requests) frames_.insert(request.frame);
}

std::vector<Status> SnapshotKeeper::Write(const std::vector<SnapshotRequest>& requests, const ScreenState& last,
                                          std::optional<uint64_t> stoppedIn) const
{
    std::vector<Status> written;
    for (const SnapshotRequest& request : requests) {
        // The frame the run stopped in had begun, so it is still written: stopped in frame 50, a
        // request for 50 passes and one for 51 fails.
        if (stoppedIn && request.frame > *stoppedIn) {
            written.push_back(Fail("--snapshot " + Quoted(std::to_string(request.frame) + ":" + request.file) +
                                   ": the run was stopped in frame " + std::to_string(*stoppedIn) + ", before that frame"));
            continue;
        }
        const auto kept = kept_.find(request.frame);
        // A failed write becomes this request's status and does not keep the later ones from being
        // written. The statuses stay in the order of the requests.
        written.push_back(WriteSnapshotPng(request.file, kept != kept_.end() ? kept->second : last));
    }
    return written;
}
