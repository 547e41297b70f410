#include "app/Work.h"

TMBTCPIPArgs MBTCPIPArgs;
TFrameLinks FrameLinks;
