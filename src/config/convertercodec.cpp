/*
 * Wraps a converter page as a record codec: decoding feeds the page a record, and encoding asks
 * the page for its element.
 */
#include "convertercodec.h"

#include "converterpageview.h"

#include <QPointer>

namespace kesta {

ConfigPage::RecordCodec converterCodec(ConverterPageView *page)
{
    // Turns null once the page is destroyed; decode then drops the record and encode gives
    // nullopt.
    const QPointer<ConverterPageView> p(page);
    return {[p](const QString &record) {
                if (p)
                    p->config_hex_to_guid3(record);
            },
            [p]() -> std::optional<QString> {
                if (!p)
                    return std::nullopt;
                return p->config_guid_to_hex3();
            }};
}

} // namespace kesta
