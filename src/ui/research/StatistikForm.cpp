/*
 * Computes one statistic and shows it in a dialog as a pie chart, a table and a cloud of words.
 * RunStatisticCommand gets the result and hands it to Fill, which must succeed before the dialog
 * is run. Fill keeps the number, the column text and the sorted entries, because saving and word
 * clicks work from them later. A click on a word turns the matching persons into the global person
 * selection and closes the dialog, leaving the selection to the caller. Saving writes either the
 * entries as CSV or a picture of the chart or cloud.
 */
#include "ui/research/StatistikForm.h"
#include "platform/Pictures.h"

#include "base/FileNames.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "platform/Pictures.h"
#include "services/Language.h"
#include "services/UiLocale.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/OptionFolders.h"
#include "settings/OutputFiles.h"
#include "ui/research/TagCloud.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/WindowHelpers.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageWriter>
#include <QLabel>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPainter>
#include <QPieSlice>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace wzk {

TStatistikForm& StatistikForm() { return MainWindowDialog<TStatistikForm>(); }

// The order in which the tabs are added matters: chart 0, table 1, cloud 2. Picture and
// SpeichernClick test these indexes. Font and translation come last, when all the widgets exist.
TStatistikForm::TStatistikForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StatistikForm"));
    setWindowTitle(QStringLiteral("Statistik"));
    setProperty("HelpContext", 463);
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    setMinimumSize(300, 200);
    resize(640, 480);
    auto* v = new QVBoxLayout(this);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    Series1 = new QPieSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    // Qt counts pie angles clockwise from twelve o'clock, so the pie runs from -90, at nine
    // o'clock, to 270: a full circle of 360 degrees.
    Series1->setPieStartAngle(270 - 360);
    Series1->setPieEndAngle(270);
    chart->addSeries(Series1);
    chart->setAnimationOptions(QChart::NoAnimation);
    PieChart = new QChartView(chart);
    PieChart->setObjectName(QStringLiteral("PieChart"));
    PieChart->setRenderHint(QPainter::Antialiasing);
    auto* t1 = new QWidget;
    t1->setObjectName(QStringLiteral("TabSheet1"));
    (new QVBoxLayout(t1))->addWidget(PieChart);
    PageControl1->addTab(t1, QStringLiteral("Grafik"));
    StringGrid1 = new QTableWidget(0, 3);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setColumnWidth(0, 35);
    StringGrid1->setColumnWidth(1, 340);
    StringGrid1->setColumnWidth(2, 153);
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The wheel does not scroll the table.
    StringGrid1->viewport()->installEventFilter(this);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setAlternatingRowColors(true);
    StringGrid1->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: #E4F4FF; background: white; }"));
    auto* t2 = new QWidget;
    t2->setObjectName(QStringLiteral("TabSheet2"));
    (new QVBoxLayout(t2))->addWidget(StringGrid1);
    PageControl1->addTab(t2, QStringLiteral("Tabelle"));
    // The cloud in pages of the panel's height, the page scroll bar above.
    auto* t3 = new QWidget;
    t3->setObjectName(QStringLiteral("TabSheet3"));
    auto* cloudPage = new QVBoxLayout(t3);
    ScrollBar1 = new QScrollBar(Qt::Horizontal);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(1, 1);
    ScrollBar1->setPageStep(1);
    // Its place stays when it is hidden: the pages keep their height.
    QSizePolicy keep = ScrollBar1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ScrollBar1->setSizePolicy(keep);
    ScrollBar1->hide();
    TagCloudPanel = new QWidget;
    TagCloudPanel->setObjectName(QStringLiteral("TagCloudPanel"));
    TagCloud = new TTagCloud;
    TagCloud->setObjectName(QStringLiteral("TagCloud"));
    TagCloud->SetColours({QColor(0, 0, 0), QColor(0, 0, 255), QColor(255, 128, 0), QColor(255, 0, 0)});
    auto* panel = new QVBoxLayout(TagCloudPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(TagCloud);
    cloudPage->addWidget(ScrollBar1);
    cloudPage->addWidget(TagCloudPanel, 1);
    // The bar counts pages from 1, the cloud from 0: position 3 shows page index 2. The way back,
    // from cloud to bar, is UpdateCloudScrollBar.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int position) { TagCloud->SetPageIndex(position - 1); });
    connect(TagCloud, &TTagCloud::PagesChanged, this, [this] { UpdateCloudScrollBar(); });
    connect(TagCloud, &TTagCloud::TagClicked, this, [this](const QString& word) { WordClicked(word); });
    PageControl1->addTab(t3, QStringLiteral("Begriffe"));
    v->addWidget(PageControl1, 1);
    auto* b = new QHBoxLayout;
    XofY = new QLabel;
    XofY->setObjectName(QStringLiteral("_xofy"));
    b->addWidget(XofY, 1);
    Speichern = new QPushButton(QStringLiteral("Speichern..."));
    Speichern->setObjectName(QStringLiteral("Speichern"));
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    b->addWidget(Speichern);
    b->addWidget(ok);
    v->addLayout(b);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Speichern, &QPushButton::clicked, this, [this] { SpeichernClick(); });
    m_ok = ok;
    ApplyFormFont(this);
    TranslateForm(this);
}

// The filter sits on the viewport because that is the widget receiving the table's wheel events.
// Returning true ends the handling there, so the table does not see the event.
bool TStatistikForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGrid1->viewport() && event->type() == QEvent::Wheel) {
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Runs at every showing, so a reused dialog starts centred, on the chart, with no row selected and
// the focus on OK.
void TStatistikForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetOwnerDrawTabs(this);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    PageControl1->setCurrentIndex(0);
    StringGrid1->clearSelection();
    m_ok->setFocus();
}

// Loads a result into all three views. An empty table gives a message and false, before anything
// of the previous contents is changed; the caller must then not run the dialog.
bool TStatistikForm::Fill(int number, const QString& title, const QString& columnText, const QString& headerTitle,
                          bool titled, const TStatisticResult& result)
{
    if (result.table.IsEmpty()) {
        ShowMessageBox(TranslateKey(QStringLiteral("NoPersonFound")), MB_OK | MB_ICONWARNING,
                       QStringLiteral("NoPersonFound"));
        return false;
    }
    Number = number;
    ColumnText = columnText;
    // A sorted copy that outlives the result. Table rows, cloud, pie and CSV output are all made
    // from it.
    Entries = result.table.Entries();
    SortStatisticEntries(Entries);
    setWindowTitle(TranslateKey(QStringLiteral("Statistics")) + QStringLiteral(" - ") + title);
    XofY->setText(StatisticHeaderLine(result.counted, result.allPersons, headerTitle, titled));
    StringGrid1->setRowCount(int(Entries.size()));
    StringGrid1->setHorizontalHeaderLabels({QString(), columnText, TranslateKey(QStringLiteral("Count"))});
    TagCloud->Clear();
    for (int k = 0; k < Entries.size(); ++k) {
        // The first column is the rank, counted from 1. setItem deletes the item that was in the
        // cell before, so filling again does not leak.
        StringGrid1->setItem(k, 0, new QTableWidgetItem(FormatIntGrouped(k + 1)));
        StringGrid1->setItem(k, 1, new QTableWidgetItem(Entries[k].text));
        StringGrid1->setItem(k, 2, new QTableWidgetItem(FormatIntGrouped(Entries[k].count)));
    }
    // The third argument is the text with the number of persons: a count of 1 takes the singular
    // text, 2 or more the counted plural.
    for (const TStatEntry& e : Entries)
        TagCloud->AddItem(e.text, e.count,
                          e.count < 2 ? TranslateKey(QStringLiteral("1Person"))
                                      : TranslateKeyCount(QStringLiteral("xPersonen"), e.count));
    TagCloud->SortItems();
    TagCloud->SetPageIndex(0);
    {
        // Blocked so that resetting the bar does not call back into the cloud while it is being
        // filled.
        const QSignalBlocker quiet(ScrollBar1);
        ScrollBar1->setValue(1);
    }
    UpdateCloudScrollBar();
    // The table can have entries although nobody was counted; there is then neither a chart nor a
    // save button.
    Speichern->setVisible(result.counted > 0);
    PieChart->setVisible(result.counted > 0);
    Series1->clear();
    const QFontMetrics fm(PieChart->chart()->legend()->font());
    // Names are cut to 140 pixels in the legend's font, which keeps a long one from taking the
    // chart's room.
    for (const TStatEntry& s : StatisticPieSlices(Entries, result.counted)) {
        QPieSlice* slice = Series1->append(fm.elidedText(s.text, Qt::ElideRight, 140), s.count);
        slice->setLabelVisible(false);
    }
    // The percentages relate to the slices shown. Slices of 3 and 1 have the sum 4 and get 75 and
    // 25 percent; a sum of 0 gives 0 instead of a division by zero.
    const qreal sum = Series1->sum();
    const auto markers = PieChart->chart()->legend()->markers(Series1);
    // Marker i belongs to slice i. The texts are set after all slices are appended, since the sum
    // is not known earlier, and they go to the legend only; the slices keep their plain labels.
    for (int i = 0; i < markers.size() && i < Series1->count(); ++i) {
        QPieSlice* s = Series1->slices().at(i);
        markers[i]->setLabel(QStringLiteral("%1 (%2 %)").arg(s->label(), UiLocale().toString(sum > 0 ? 100.0 * s->value() / sum : 0.0, 'f', 1)));
    }
    StringGrid1->clearSelection();
    PageControl1->setCurrentIndex(0);
    return true;
}

// Returns what the save button writes as a picture: the cloud when its tab is open, otherwise the
// chart.
QImage TStatistikForm::Picture()
{
    if (PageControl1->currentIndex() == 2) {
        // Every page of the cloud, one below the other.
        if (!isVisible())
            TagCloud->resize(PageControl1->size());
        const QSize page = TagCloud->size();
        // One strip per page: three pages of 200 pixels make a picture 600 high, with the last
        // page starting at 400. A new QImage has undefined contents, hence the white fill.
        QImage image(page.width(), page.height() * TagCloud->PageCount(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int i = 0; i < TagCloud->PageCount(); ++i) {
            // Each page starts again from the unmoved painter. Without save and restore the
            // offsets would add up, and the third page of 200 pixels would land at 600 instead of
            // 400.
            painter.save();
            painter.translate(0, i * page.height());
            TagCloud->PaintPage(painter, i);
            painter.restore();
        }
        return image;
    }
    // the chart, also when saved from the table's page
    if (!PieChart->isVisible() && !isVisible())
        PieChart->resize(PageControl1->size());
    return PieChart->grab().toImage();
}

void TStatistikForm::UpdateCloudScrollBar()
{
    // The bar follows the cloud here; with its signals on, setting the value would send the page
    // straight back to the cloud.
    const QSignalBlocker quiet(ScrollBar1);
    // The maximum has to be set before the value, because the bar limits a value to its range.
    // Going from one page to five with page index 3, the value 4 would otherwise be cut to 1.
    ScrollBar1->setMaximum(TagCloud->PageCount());
    ScrollBar1->setValue(TagCloud->PageIndex() + 1);
    ScrollBar1->setVisible(TagCloud->PageCount() > 1);
}

// Returns true only when the whole file was written. An explicit format wins over the file name's
// suffix, which counts only when the format is empty.
bool TStatistikForm::SaveTo(const QString& fileName, bool csv, const QString& format)
{
    if (csv)
        return WriteStatisticCsv(fileName, ColumnText, TranslateKey(QStringLiteral("Count")), Entries);
    const QString type = format.isEmpty() ? QFileInfo(fileName).suffix().toLower() : format;
    // QSaveFile writes to a temporary file and replaces the target at commit. Each return before
    // that leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // GIF takes its own path because Qt's image writer does not write that format.
    if (type == u"gif")
        return WriteGifPicture(Picture(), file) && file.commit();
    QImageWriter writer(&file, type == u"jpg" ? QByteArray("jpeg") : type == u"tif" ? QByteArray("tiff") : type.toLatin1());
    if (type == u"jpg")
        writer.setQuality(95);
    else if (type == u"tif")
        writer.setCompression(1);  // LZW
    // commit runs only after a successful write, so a half-written picture does not replace the
    // old file.
    return writer.write(Picture()) && file.commit();
}

void TStatistikForm::SpeichernClick()
{
    // the chosen type decides the format, not the typed extension
    static const char* const types[] = {"csv", "bmp", "gif", "jpg", "png", "tif"};
    const bool table = PageControl1->currentIndex() == 1;
    if (table)
        StringGrid1->clearSelection();
    FileDialogRequest request;
    request.save = true;
    request.title = TranslateKey(QStringLiteral("SaveStatistics"));
    request.folder = GetOutputFolder();
    request.fileName = windowTitle();
    // The filters must stand in the same order as types, since the chosen filter's index selects
    // the extension.
    request.filters = {TranslateKey(QStringLiteral("CsvFilter")), QStringLiteral("Bitmap|*.bmp"),
                       QStringLiteral("GIF Image|*.gif"), QStringLiteral("JPEG-Grafikdatei|*.jpg"),
                       QStringLiteral("Portable Network Graphic|*.png"), QStringLiteral("TIFF-Grafikdatei|*.tif")};
    // Filter indexes start at 1. The table page proposes CSV, the other two pages PNG: index 5,
    // which is types[4].
    request.filterIndex = table ? 1 : 5;
    request.defaultExtension = QString::fromLatin1(types[request.filterIndex - 1]);
    QStringList extensions;
    for (const char* t : types)
        extensions << QString::fromLatin1(t);
    FileDialogAnswer answer;
    if (!ChooseFileToWrite(request, answer, extensions))
        return;
    // Brings the answer into 1 to 6 and then to a zero-based index: 0 becomes 1 and selects "csv",
    // 9 becomes 6 and selects "tif".
    const int chosen = std::clamp(answer.filterIndex, 1, int(extensions.size())) - 1;
    bool saved;
    {
        // The block ends the busy state before a message box or the question about opening the
        // file appears.
        const BusyScope busy;
        saved = SaveTo(answer.path, chosen == 0, extensions[chosen]);
    }
    if (!saved) {
        ShowMessageBox(TranslateKey(QStringLiteral("ErrorWhileSaving")), MB_OK | MB_ICONERROR,
                       QStringLiteral("ErrorWhileSaving"));
        return;
    }
    AskOpenOutputFile(answer.path);
}

// Replaces the person selection with everyone matching the word in the statistic last filled in,
// then closes the dialog. StatisticMenuCommand picks the selection up after RunStatisticCommand
// returns; with no match it stays empty.
void TStatistikForm::WordClicked(const QString& word)
{
    ClearPersonSelection();
    // Each person matches once: appending keeps the selection linear.
    TSelectionNode* last = nullptr;
    for (TPerson* p : PersonsMatchingStatistic(Number, word))
        last = AppendToPersonSelection(last, p);
    accept();
}

// An unknown number returns silently. Otherwise the call lasts until the dialog is closed, or
// until the message about an empty result is.
void RunStatisticCommand(int number)
{
    const TStatisticKind* kind = StatisticKind(number);
    if (!kind)
        return;
    bool withoutCause = false;
    // Only the causes of death ask whether persons without one count too. The second button, No,
    // is the default, and anything but Yes leaves them out.
    if (number == 15)
        withoutCause = ShowMessageBox(TranslateKey(QStringLiteral("AlsoPersonsWithoutCauseOfDeath")),
                                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                      QStringLiteral("AlsoPersonsWithoutCauseOfDeath")) == IDYES;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TStatisticResult result = ComputeStatistic(number, withoutCause);
    // The override cursor holds for the whole application, so it is taken back before Fill can
    // show a message or the dialog opens.
    QApplication::restoreOverrideCursor();
    const QString title = TranslateKey(QString::fromUtf16(kind->titleKey));
    // The header line normally repeats the title. When persons without a cause are included, it is
    // built from the translated texts for events and death instead, while the window title stays
    // the same.
    QString header = title;
    if (number == 15 && withoutCause)
        header = TranslateKey(QStringLiteral("Events")) + QStringLiteral(" '") + TranslateKey(QStringLiteral("Death")) + u'\'';
    TStatistikForm& form = StatistikForm();
    if (form.Fill(number, title, TranslateKey(QString::fromUtf16(kind->columnKey)), header, kind->titled, result))
        form.exec();
}

}  // namespace wzk
