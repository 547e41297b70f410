#include "platform/rtl/WorkBeside.h"

#include <sys/stat.h>

Int64 FileBytesNow(const std::string& NativePath) {
    struct stat st {};
    return ::stat(NativePath.c_str(), &st) == 0 ? static_cast<Int64>(st.st_size) : 0;
}
