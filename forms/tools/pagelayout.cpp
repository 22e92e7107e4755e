/*
 * Prints lines of text through a PrintTarget; PrinterTarget draws on a QPrinter with a QPainter it
 * owns from begin until it is destroyed. print_begin converts the page size and margins from
 * millimetres to printer pixels and sets up the first print area. Each print_line call moves down
 * one line height and calls new_page when the next line would pass the area bottom or the sheet
 * limit. Pages that are not exactly 210 x 297 mm are tiled within a 200 x 285 mm sheet region, and
 * they are outlined only when both sides are under the A4 size. After print_end or a failed
 * print_begin, target_ is null and the print calls do nothing.
 */
#include "forms/tools/pagelayout.h"

#include <QPainter>
#include <QPrinter>

#include "qwellib/dialogs.h"

namespace mintor::forms {

PrinterTarget::PrinterTarget(QPrinter* printer) : printer_(printer) {}

PrinterTarget::~PrinterTarget() { delete painter_; }

bool PrinterTarget::begin() {
    painter_ = new QPainter;
    if (painter_->begin(printer_)) return true;
    // On failure the painter is deleted and nulled, so end and abort skip it.
    delete painter_;
    painter_ = nullptr;
    return false;
}

int PrinterTarget::resolution_x() const { return printer_->logicalDpiX(); }
int PrinterTarget::resolution_y() const { return printer_->logicalDpiY(); }
void PrinterTarget::new_sheet() { printer_->newPage(); }
void PrinterTarget::set_font(const QFont& font) { painter_->setFont(font); }
// The text is not used; the line height comes from the current font alone.
int PrinterTarget::text_height(const QString&) { return painter_->fontMetrics().height(); }

void PrinterTarget::draw_text(int x, int y, const QString& text) {
    // Callers pass the line's top, and QPainter draws at the baseline, so the ascent is added.
    painter_->drawText(x, y + painter_->fontMetrics().ascent(), text);
}

void PrinterTarget::draw_outline(const QRect& r) { painter_->drawRect(r); }

void PrinterTarget::end() {
    if (painter_) painter_->end();
}

void PrinterTarget::abort() {
    if (painter_) painter_->end();
    printer_->abort();
}

// Truncates: 10 mm at 600 dpi is 10/25.4*600 = 236.2, giving 236.
int PageLayout::mm_to_px(double mm, int resolution) const { return int(mm / 25.4 * resolution); }

bool PageLayout::print_begin(PrintTarget& target, const PageSettings& s) {
    // Cleared first so that printing() stays false if either check below fails.
    target_ = nullptr;
    if (!target.begin()) {
        qwel::show_msg(QStringLiteral("Cannot start printing"));
        return false;
    }
    const int rx = target.resolution_x();
    const int ry = target.resolution_y();
    if (rx == 0 || ry == 0) {
        // only this print job is given up
        qwel::program_error(rx == 0 ? QStringLiteral("pxlsperinch.x = 0") : QStringLiteral("pxlsperinch.y = 0"));
        target.abort();
        return false;
    }
    target_ = &target;
    // Only an exact 210 x 297 mm match gets one page per sheet.
    a4_ = s.width_mm == 210 && s.height_mm == 297;
    // Sheet limits for tiling: at 600 dpi, 200 mm is 4724 px and 285 mm is 6732 px.
    sheet_right_ = mm_to_px(200, rx);
    sheet_bottom_ = mm_to_px(285, ry);
    page_w_ = mm_to_px(s.width_mm, rx);
    page_h_ = mm_to_px(s.height_mm, ry);
    margin_left_ = mm_to_px(s.left_mm, rx);
    margin_right_ = mm_to_px(s.right_mm, rx);
    margin_top_ = mm_to_px(s.top_mm, ry);
    margin_bottom_ = mm_to_px(s.bottom_mm, ry);
    outline_ = s.width_mm < 210 && s.height_mm < 297;
    origin_x_ = 0;
    origin_y_ = 0;
    right_edge_ = origin_x_ + page_w_;
    bottom_edge_ = origin_y_ + page_h_;
    set_up_area();
    line_h_ = target.text_height(QStringLiteral("A"));
    return true;
}

void PageLayout::set_up_area() {
    area_ = QRect(QPoint(origin_x_ + margin_left_, origin_y_ + margin_top_),
                  QPoint(right_edge_ - margin_right_, bottom_edge_ - margin_bottom_));
    line_y_ = area_.top();
    // The outline is redrawn each time a page area is set up, so every tiled page gets its own
    // frame.
    if (outline_) target_->draw_outline(QRect(QPoint(origin_x_, origin_y_), QPoint(right_edge_, bottom_edge_)));
}

void PageLayout::new_page() {
    if (a4_) {
        target_->new_sheet();
    } else {
        origin_x_ += page_w_;
        right_edge_ += page_w_;
        // Past the right limit, tiling returns to x 0 on the next row. For example, a 148 mm page
        // at 600 dpi is 3496 px wide, and a second page on the row would reach 6992 > 4724. Past
        // the bottom limit, a new sheet starts at the top.
        if (right_edge_ > sheet_right_) {
            origin_x_ = 0;
            right_edge_ = page_w_;
            origin_y_ += page_h_;
            bottom_edge_ += page_h_;
            if (bottom_edge_ > sheet_bottom_) {
                target_->new_sheet();
                origin_y_ = 0;
                bottom_edge_ = page_h_;
            }
        }
    }
    set_up_area();
}

void PageLayout::print_line(const QString& text) {
    if (!target_) return;
    // The line must fit both the page's print area and the sheet limit.
    if (line_y_ + line_h_ > area_.bottom() || line_y_ + line_h_ > sheet_bottom_) new_page();
    QString t = text;
    // Each tab becomes two spaces.
    t.replace(QLatin1Char('\t'), QStringLiteral("  "));
    target_->draw_text(area_.left(), line_y_, t);
    line_y_ += line_h_;
}

void PageLayout::print_set_font(const QFont& font) {
    if (!target_) return;
    target_->set_font(font);
    // The line height follows the new font for the lines that come after it.
    line_h_ = target_->text_height(QStringLiteral("A"));
}

void PageLayout::print_end() {
    if (!target_) return;
    target_->end();
    target_ = nullptr;
}

}  // namespace mintor::forms
