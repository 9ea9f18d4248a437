#pragma once
// The converter's record codec for the configuration page: reads decode into
// the converter page, writes take their element from it.

#include "configpage.h"

namespace kesta {

class ConverterPageView;

ConfigPage::RecordCodec converterCodec(ConverterPageView *page);

} // namespace kesta
