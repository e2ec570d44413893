#pragma once
// The bulk data correction dialog: the corrections to run over the whole
// data (quality/DataCorrection.h), kept in section "Datenangleicher" of the
// settings file, and the run with its protocol.

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace wzk {

struct TDataCorrectionChoices;
class TCheckGroupBox;

class TDatenangleicherForm : public QDialog {
    Q_OBJECT
public:
    explicit TDatenangleicherForm(QWidget* parent = nullptr);

    void OKClick();
    void SaveOptions();
    // The choices the controls show (not the stored options).
    TDataCorrectionChoices Choices() const;
    // The correction with the dialog's choices; the protocol window shows the
    // changes, or a notice says there were none.
    void RunCorrection();

    QCheckBox* TrimFields() const { return m_trim; }
    QCheckBox* RepairDateFields() const { return m_dates; }
    QCheckBox* RemoveNameCommas() const { return m_commas; }
    QCheckBox* RemoveHtmlTags() const { return m_html; }
    TCheckGroupBox* BirthNames() const { return m_birthNames; }
    QRadioButton* UpperCase() const { return m_upper; }
    QRadioButton* MixedCase() const { return m_mixed; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* m_trim = nullptr;
    QCheckBox* m_dates = nullptr;
    QCheckBox* m_commas = nullptr;
    QCheckBox* m_html = nullptr;
    TCheckGroupBox* m_birthNames = nullptr;
    QRadioButton* m_upper = nullptr;
    QRadioButton* m_mixed = nullptr;
};

TDatenangleicherForm& DatenangleicherForm();

}  // namespace wzk
