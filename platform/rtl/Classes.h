#pragma once
// The object model and containers in one include: objects, components, collections,
// lists, string lists, streams, interfaces and the class registry. Files, settings
// and the registry have headers of their own.
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Collections.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
