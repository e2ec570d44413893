#pragma once
// The GEDBAS upload window: with the user's API key it lists the family
// files the user has on GEDBAS, uploads the open data as a new file or in
// place of the ticked one (research/GedbasUpload.h).  The requests run in
// the background; the window stays usable and shows that it waits.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wzk {

class TGedbasClient;

class TGedbasForm : public QDialog {
    Q_OBJECT
public:
    explicit TGedbasForm(QWidget* parent = nullptr);

    void RefreshButtonClick();
    void ClipboardButtonClick();
    void Upload(const QString& id);
    void UpdateButtons();
    void CloseButtonClick();
    QString TickedId() const;
    TGedbasClient& Client() { return *m_client; }
    // The title an upload of the open data gets.
    static QString UploadTitle();

    QLabel* GedbasHeaderText = nullptr;
    QLabel *GedbasLink = nullptr, *ApiKeyLink = nullptr, *MyGedbasLink = nullptr, *ApiKeyLabel = nullptr;
    QLineEdit* ApiKeyEdit = nullptr;
    QToolButton *RefreshButton = nullptr, *ClipboardButton = nullptr;
    QTreeWidget* GedbasList = nullptr;
    QPushButton *ExchangeButton = nullptr, *UploadButton = nullptr, *CloseButton = nullptr, *DatenschutzButton = nullptr;
    QCheckBox* cbGedbasDS = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ItemChanged(QTreeWidgetItem* item);
    void SetWaiting(bool waiting);
    TGedbasClient* m_client = nullptr;
    int m_lastClicked = -1;
    bool m_checking = false;
    bool m_waiting = false;
};
TGedbasForm& GedbasForm();

}  // namespace wzk
