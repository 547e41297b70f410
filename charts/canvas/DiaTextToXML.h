#pragma once
// The platform's textual form description (object blocks with property lines, lists
// and collections) turned into XML in place.
#include "platform/rtl/Types.h"

class TStream;

// "shift_jis" on a Japanese system, else "ISO-8859-1".
String DiaDefaultXMLEncoding();
// Replaces the form text held in Stream by its XML, with an XML declaration first when
// XMLHeader. A line it does not understand raises "Wrong DFM format: " and the line, and
// leaves the stream as it was.
void ConvertTextToXML(TStream* Stream, bool XMLHeader);
