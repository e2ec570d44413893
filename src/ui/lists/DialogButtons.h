#pragma once
// The button row the list dialogs end with: "OK" (default) and "Abbruch"
// (Cancel, rejects), right-aligned.

#include <functional>

class QDialog;
class QHBoxLayout;

namespace wzk {

// The row for the dialog; OK runs onOk.
QHBoxLayout* NewOkCancelRow(QDialog* dialog, const std::function<void()>& onOk);

}  // namespace wzk
