#pragma once
// The family sort dialog: which parts of the data the sort command puts in
// chronological order (each person's partnerships, the children of every
// family, each person's events).  The choices are the options
// SortAllPartners, SortAllChildren and SortAllEvents, set in memory on OK.

#include <QDialog>

class QCheckBox;

namespace wzk {

class TFamilySortForm : public QDialog {
    Q_OBJECT
public:
    explicit TFamilySortForm(QWidget* parent = nullptr);

    void OKClick();

    QCheckBox* SortPartners() const { return m_partners; }
    QCheckBox* SortChildren() const { return m_children; }
    QCheckBox* SortEvents() const { return m_events; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* m_partners = nullptr;
    QCheckBox* m_children = nullptr;
    QCheckBox* m_events = nullptr;
};

TFamilySortForm& FamilySortForm();

}  // namespace wzk
