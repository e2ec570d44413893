#include "books/EventsBlock.h"

namespace wzk {

QString GetBookEventText(TPerson*, TMyData*, bool, const QString&, TBookSourceList*, int, bool, bool)
{
    return QString();
}
QString LastEventKey() { return QString(); }
void ResetLastEventKey() {}

}  // namespace wzk
