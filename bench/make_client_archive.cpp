// Writes a client archive at the client's designed scale with the client's own archive
// writer: make_client_archive FILE [RECORDS [DEVICES [rounded]]] (a day of 246 devices by
// default, every value of a series different; 720 records make an hour; "rounded" makes the
// kinder day of values rounded to 0.1).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/client/ClientArchiveFiles.h"
#include "bench/ClientDayArchive.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5 || (argc == 5 && std::strcmp(argv[4], "rounded") != 0)) {
        std::fprintf(stderr, "usage: %s FILE [RECORDS [DEVICES [rounded]]]\n", argv[0]);
        return 2;
    }
    const long records = argc > 2 ? std::strtol(argv[2], nullptr, 10) : ClientDayRecords;
    const long devices = argc > 3 ? std::strtol(argv[3], nullptr, 10) : ClientDeviceCount;
    if (records < 1 || records > ClientMaxRecordsPerFile || devices < 1 || devices > ClientDeviceCount) {
        std::fprintf(stderr, "records must be 1-%d and devices 1-%d\n", ClientMaxRecordsPerFile, ClientDeviceCount);
        return 2;
    }
    const TZUVClientSettings block = ClientScaleBlock(static_cast<Integer>(devices));
    const TClientDayValues values = argc == 5 ? TClientDayValues::RoundedToTenths : TClientDayValues::AllDiffer;
    auto archive = ClientScaleArchive(static_cast<Integer>(records), static_cast<Integer>(devices), values);
    try {
        TFileStream out(argv[1], fmCreate);
        if (!WriteClientArchive(*archive, block, out)) {
            std::fprintf(stderr, "%s: writing failed\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    // Read back with the client's own reader: the file must give the same archive.
    std::unique_ptr<TZUVClientSettings> readBlock;
    std::unique_ptr<TClientArchive> back;
    try {
        TFileStream in(argv[1], fmOpenRead);
        back = ReadClientArchive(in, argv[1], readBlock);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    bool same = back != nullptr && back->RecordCount == archive->RecordCount && back->DeviceCount == archive->DeviceCount &&
                back->Records.size() == archive->Records.size();
    for (std::size_t r = 0; same && r < archive->Records.size(); ++r) {
        const TClientArchiveRecord &a = archive->Records[r], &b = back->Records[r];
        same = a.Time == b.Time && a.Samples.size() == b.Samples.size();
        for (std::size_t d = 0; same && d < a.Samples.size(); ++d)
            same = a.Samples[d].Humidity == b.Samples[d].Humidity && a.Samples[d].Temperature == b.Samples[d].Temperature &&
                   a.Samples[d].Status == b.Samples[d].Status;
    }
    if (!same) {
        std::fprintf(stderr, "%s: the file does not read back as written\n", argv[1]);
        return 1;
    }
    std::printf("%s: %ld records of %ld devices, read back alike\n", argv[1], records, devices);
    return 0;
}
