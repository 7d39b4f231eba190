#include "support/quietstacking.h"

#include <QString>
#include <QtGlobal>

namespace kelvarn::test {

void quietOffscreenStacking()
{
    // A static, so that a second call installs nothing: the filter would otherwise hand every
    // message to itself.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message != u"This plugin does not support raise()")
                previous(type, context, message);
        });
}

} // namespace kelvarn::test
