// The launcher's own file as the package reader reads it.
#pragma once

#include "platform/byte_stream.h"
#include "platform/program.h"

// A termination signal ends a copy as the end of the file would, so that the count falls short
// and the caller cleans up.
class PackageFile final : public platform::ByteSource {
public:
    explicit PackageFile(HFILE file) : file_(file) {}
    long Read(std::uint8_t* buffer, std::size_t capacity) override {
        return platform::TerminationSignal() != 0 ? 0 : file_.Read(buffer, capacity);
    }
    bool SeekTo(LONG offset, int origin) override { return file_.SeekTo(offset, origin); }
    bool AtEnd() override { return platform::TerminationSignal() != 0 || file_.AtEnd(); }
    HFILE Handle() const override { return file_.Handle(); }

private:
    platform::FileSource file_;
};
