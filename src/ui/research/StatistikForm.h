#pragma once
// The statistics window: one frequency table as a pie chart (Qt Charts,
// drawn flat: the old three-dimensional pie has no counterpart there), a
// numbered table and a word cloud in pages whose click collects the persons
// behind a word.  The counting is search/Statistics.h.

#include "search/Statistics.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;

namespace QtCharts {}
class QChartView;
class QPieSeries;

namespace wzk {

class TTagCloud;

class TStatistikForm : public QDialog {
    Q_OBJECT
public:
    explicit TStatistikForm(QWidget* parent = nullptr);
    // Fills caption, header, chart, table and cloud; "NoPersonFound" and
    // false for an empty table.
    bool Fill(int number, const QString& title, const QString& columnText, const QString& headerTitle, bool titled,
              const TStatisticResult& result);
    // Saves as CSV (".csv") or as a picture of the chart or the cloud.
    // The table as CSV, else the chart (or on the cloud's page the whole
    // cloud) as a picture of the format (bmp, jpg, png, tif; empty: by the
    // file's extension).
    bool SaveTo(const QString& fileName, bool csv, const QString& format = QString());
    QImage Picture();
    // The persons of a cloud word become the person selection; closes.
    void WordClicked(const QString& word);

    int Number = 0;
    QList<TStatEntry> Entries;
    QString ColumnText;
    QLabel* XofY = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QChartView* PieChart = nullptr;
    QPieSeries* Series1 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    // The cloud's pages: the scroll bar above it shows one of them.
    QScrollBar* ScrollBar1 = nullptr;
    QWidget* TagCloudPanel = nullptr;
    TTagCloud* TagCloud = nullptr;
    QPushButton* Speichern = nullptr;

    // The save button: the file, then the table or picture.
    void SpeichernClick();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The scroll bar follows the cloud's pages: up to their number, shown
    // only for more than one.
    void UpdateCloudScrollBar();

    QPushButton* m_ok = nullptr;
};
TStatistikForm& StatistikForm();

// The command of one statistic (1..15): counts, fills and shows the window,
// then opens the person editor on the persons of a clicked word.
void RunStatisticCommand(int number);

}  // namespace wzk
