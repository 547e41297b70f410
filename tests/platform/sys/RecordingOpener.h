#pragma once
// Puts first on PATH a folder whose "xdg-open" writes the arguments it was given to a
// file, one a line, so a test sees exactly what an opener would get. PATH is put back
// when it goes out of scope.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/rtl/Files.h"

class TRecordingOpener {
public:
    TRecordingOpener()
        : FFolder(NativeFileName(ProgramDir() + "opener")), FOut(NativeFileName(ProgramDir() + "opened.txt")) {
        ForceDirectories(FromNativeFileName(FFolder));
        const std::string script = FFolder + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << FOut << "'\n";
        ::chmod(script.c_str(), 0755);
        std::remove(FOut.c_str());
        const char* path = std::getenv("PATH");
        FOldPath = path != nullptr ? path : "";
        setenv("PATH", (FFolder + ":" + FOldPath).c_str(), 1);
    }
    ~TRecordingOpener() { setenv("PATH", FOldPath.c_str(), 1); }
    TRecordingOpener(const TRecordingOpener&) = delete;
    TRecordingOpener& operator=(const TRecordingOpener&) = delete;

    // What the opener wrote: its arguments, each ended by a line feed.
    std::string Arguments() const {
        std::ifstream in(FOut);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string FFolder, FOut, FOldPath;
};
