#pragma once
// The call name marked inside given names: older family files kept the call
// name by putting "_" before and after it ("Anna _Maria_").

#include <QString>

namespace wzk {

// The characters between the first and the last "_"; empty when the text
// holds fewer than two "_" or only "_" lie between them.
QString GetMarkedCallName(const QString& givenNames);
// Every "_" removed.
QString RemoveCallNameMarks(const QString& givenNames);

}  // namespace wzk
