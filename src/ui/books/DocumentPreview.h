#pragma once
// The document preview: the pages of a book document as the book layout
// paginates them, one below the other on a grey ground, at a zoom in
// percent of their physical size.  The page number is the page at the top
// of the view.

#include "books/BookDocumentLayout.h"

#include <QAbstractScrollArea>

#include <memory>

namespace wzk {

class TDocumentPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TDocumentPreview(QWidget* parent = nullptr);
    ~TDocumentPreview() override;

    // Paginates the document and shows it from page 1 (null: nothing).
    void SetDocument(const TAXWLogDocEditor* document);
    const TBookDocumentLayout* Layout() const { return m_layout.get(); }
    void Clear() { SetDocument(nullptr); }

    int PageCount() const { return m_layout ? m_layout->PageCount() : 0; }
    int PageNumber() const;
    void SetPageNumber(int page);
    int ZoomPercent() const { return m_zoom; }
    void SetZoomPercent(int percent);
    void ZoomToFit();
    void ZoomToWidth();
    // A dotted frame along the page margins on every page.
    void SetShowMargins(bool on);
    bool ShowMargins() const { return m_showMargins; }

signals:
    void Scrolled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double PixelsPerPoint() const;
    int PageHeightPx() const;
    int PageWidthPx() const;
    int PageTop(int index) const;
    void UpdateScrollRange();

    std::unique_ptr<TBookDocumentLayout> m_layout;
    int m_zoom = 100;
    bool m_showMargins = false;
};

}  // namespace wzk
