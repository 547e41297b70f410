// Fuzz target for the picture readers: any input either decodes or raises the
// platform's invalid-graphic error (or its out-of-resources error for a picture past the
// bitmap size limit); anything else (a crash, a sanitizer report, another exception) is
// a fault.
#include <cstdlib>

#include "platform/gfx/CodecDetect.h"
#include "platform/gfx/CodecGif.h"
#include "platform/gfx/CodecIco.h"
#include "platform/gfx/MetafileFormat.h"
#include "platform/rtl/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        switch (DetectPictureKind(data, size)) {
        case pkMetafile: {
            TEmfDocument doc = ReadEmf(data, size);
            for (const TEmfRecord& r : doc.Records) DecodeEmfCommand(r);
            break;
        }
        case pkGif: DecodeGif(data, size); break;
        case pkIcon: DecodeIco(data, size); break;
        default: DecodePicture(data, size); break;
        }
    } catch (const EInvalidGraphic&) {
    } catch (const EOutOfResources&) {
    } catch (...) {
        std::abort();
    }
    return 0;
}
