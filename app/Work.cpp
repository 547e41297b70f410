/*
 * Defines the state that engine and windows share, initially empty or null.
 */
#include "app/Work.h"

TMBTCPIPArgs MBTCPIPArgs;
TFrameLinks FrameLinks;
TMain_Form* Main_Form = nullptr;
