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
#include "ui/widgets/FormSupport.h"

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
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace wzk {

TStatistikForm& StatistikForm() { return MainWindowDialog<TStatistikForm>(); }

TStatistikForm::TStatistikForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StatistikForm"));
    setWindowTitle(QStringLiteral("Statistik"));
    setProperty("HelpContext", 463);
    setMinimumSize(300, 200);
    resize(640, 480);
    auto* v = new QVBoxLayout(this);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    Series1 = new QPieSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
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
    TagCloud = new QTextBrowser;
    TagCloud->setObjectName(QStringLiteral("TagCloud"));
    TagCloud->setOpenLinks(false);
    connect(TagCloud, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { WordClicked(QUrl::fromPercentEncoding(url.path().toUtf8())); });
    auto* t3 = new QWidget;
    t3->setObjectName(QStringLiteral("TabSheet3"));
    (new QVBoxLayout(t3))->addWidget(TagCloud);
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

bool TStatistikForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGrid1->viewport() && event->type() == QEvent::Wheel) {
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TStatistikForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    PageControl1->setCurrentIndex(0);
    StringGrid1->clearSelection();
    m_ok->setFocus();
}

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
    Entries = result.table.Entries();
    SortStatisticEntries(Entries);
    setWindowTitle(TranslateKey(QStringLiteral("Statistics")) + QStringLiteral(" - ") + title);
    XofY->setText(StatisticHeaderLine(result.counted, result.allPersons, headerTitle, titled));
    StringGrid1->setRowCount(int(Entries.size()));
    StringGrid1->setHorizontalHeaderLabels({QString(), columnText, TranslateKey(QStringLiteral("Count"))});
    int maxCount = 1;
    for (const TStatEntry& e : Entries)
        maxCount = std::max(maxCount, e.count);
    QString cloud;
    QList<TStatEntry> byText = Entries;
    std::sort(byText.begin(), byText.end(),
              [](const TStatEntry& a, const TStatEntry& b) { return a.text.localeAwareCompare(b.text) < 0; });
    const char* colours[] = {"#000000", "#0000FF", "#FF8000", "#FF0000"};
    for (int k = 0; k < Entries.size(); ++k) {
        StringGrid1->setItem(k, 0, new QTableWidgetItem(FormatIntGrouped(k + 1)));
        StringGrid1->setItem(k, 1, new QTableWidgetItem(Entries[k].text));
        StringGrid1->setItem(k, 2, new QTableWidgetItem(FormatIntGrouped(Entries[k].count)));
    }
    for (const TStatEntry& e : byText) {
        const int size = 8 + (9 * e.count) / maxCount;
        const QString hint = e.count < 2 ? TranslateKey(QStringLiteral("1Person"))
                                         : TranslateKeyCount(QStringLiteral("xPersonen"), e.count);
        cloud += QStringLiteral("<a href=\"w:%1\" title=\"%2\" style=\"text-decoration:none; color:%3; font-size:%4pt\">%5</a> ")
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(e.text)), hint.toHtmlEscaped(),
                          QString::fromLatin1(colours[size % 4]), QString::number(size), e.text.toHtmlEscaped());
    }
    TagCloud->setHtml(cloud);
    Speichern->setVisible(result.counted > 0);
    PieChart->setVisible(result.counted > 0);
    Series1->clear();
    const QFontMetrics fm(PieChart->chart()->legend()->font());
    for (const TStatEntry& s : StatisticPieSlices(Entries, result.counted)) {
        QPieSlice* slice = Series1->append(fm.elidedText(s.text, Qt::ElideRight, 140), s.count);
        slice->setLabelVisible(false);
    }
    const qreal sum = Series1->sum();
    const auto markers = PieChart->chart()->legend()->markers(Series1);
    for (int i = 0; i < markers.size() && i < Series1->count(); ++i) {
        QPieSlice* s = Series1->slices().at(i);
        markers[i]->setLabel(QStringLiteral("%1 (%2 %)").arg(s->label(), UiLocale().toString(sum > 0 ? 100.0 * s->value() / sum : 0.0, 'f', 1)));
    }
    StringGrid1->clearSelection();
    PageControl1->setCurrentIndex(0);
    return true;
}

QImage TStatistikForm::Picture()
{
    if (PageControl1->currentIndex() == 2) {
        // every part of the cloud, also what is scrolled out of view
        QTextDocument* doc = TagCloud->document();
        doc->setTextWidth(std::max(1, TagCloud->viewport()->width()));
        QImage image(QSize(int(doc->textWidth()), std::max(1, int(std::ceil(doc->size().height())))),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        doc->drawContents(&painter);
        return image;
    }
    // the chart, also when saved from the table's page
    if (!PieChart->isVisible() && !isVisible())
        PieChart->resize(PageControl1->size());
    return PieChart->grab().toImage();
}

bool TStatistikForm::SaveTo(const QString& fileName, bool csv, const QString& format)
{
    if (csv)
        return WriteStatisticCsv(fileName, ColumnText, TranslateKey(QStringLiteral("Count")), Entries);
    const QString type = format.isEmpty() ? QFileInfo(fileName).suffix().toLower() : format;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (type == u"gif")
        return WriteGifPicture(Picture(), file) && file.commit();
    QImageWriter writer(&file, type == u"jpg" ? QByteArray("jpeg") : type == u"tif" ? QByteArray("tiff") : type.toLatin1());
    if (type == u"jpg")
        writer.setQuality(95);
    else if (type == u"tif")
        writer.setCompression(1);  // LZW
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
    request.filters = {TranslateKey(QStringLiteral("CsvFilter")), QStringLiteral("Bitmap|*.bmp"),
                       QStringLiteral("GIF Image|*.gif"), QStringLiteral("JPEG|*.jpg"),
                       QStringLiteral("Portable Network Graphic|*.png"), QStringLiteral("TIFF|*.tif")};
    request.filterIndex = table ? 1 : 5;
    request.defaultExtension = QString::fromLatin1(types[request.filterIndex - 1]);
    QStringList extensions;
    for (const char* t : types)
        extensions << QString::fromLatin1(t);
    FileDialogAnswer answer;
    if (!ChooseFileToWrite(request, answer, extensions))
        return;
    const int chosen = std::clamp(answer.filterIndex, 1, int(extensions.size())) - 1;
    bool saved;
    {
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

void TStatistikForm::WordClicked(const QString& word)
{
    QString text = word;
    if (text.startsWith(u"w:"))
        text = text.mid(2);
    ClearPersonSelection();
    // Each person matches once: appending keeps the selection linear.
    TSelectionNode* last = nullptr;
    for (TPerson* p : PersonsMatchingStatistic(Number, text))
        last = AppendToPersonSelection(last, p);
    accept();
}

void RunStatisticCommand(int number)
{
    const TStatisticKind* kind = StatisticKind(number);
    if (!kind)
        return;
    bool withoutCause = false;
    if (number == 15)
        withoutCause = ShowMessageBox(TranslateKey(QStringLiteral("AlsoPersonsWithoutCauseOfDeath")),
                                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                      QStringLiteral("AlsoPersonsWithoutCauseOfDeath")) == IDYES;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TStatisticResult result = ComputeStatistic(number, withoutCause);
    QApplication::restoreOverrideCursor();
    const QString title = TranslateKey(QString::fromUtf16(kind->titleKey));
    QString header = title;
    if (number == 15 && withoutCause)
        header = TranslateKey(QStringLiteral("Events")) + QStringLiteral(" '") + TranslateKey(QStringLiteral("Death")) + u'\'';
    TStatistikForm& form = StatistikForm();
    if (form.Fill(number, title, TranslateKey(QString::fromUtf16(kind->columnKey)), header, kind->titled, result))
        form.exec();
}

}  // namespace wzk
