/*
 * Lays an invoice out as an A4 PDF and writes it to disk. writeTo first measures the texts into
 * boxes, then plans which rows go on which page and where the totals stand, and only then draws,
 * so "Page 1 of 3" can be printed on the first page. Measuring and drawing repeat the same gaps,
 * so a distance changed in one must be changed in the other. The PDF is built in memory and saved
 * as the last step, so a failure while drawing does not touch an existing file. Failures found
 * here are thrown as DocumentError.
 */
#include "billing/invoice_document.h"

#include "billing/invoice_math.h"
#include "platform/private_files.h"
#include "platform/app_paths.h"
#include "platform/platform.h"
#include "foundation/ids.h"
#include "foundation/money.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace tijorix {

namespace {

const QColor kIndigo(0x3F, 0x51, 0xB5);
const QColor kGrey(0x61, 0x61, 0x61);
constexpr double kDefaultPt = 12;   // the writer's default text size
constexpr double kCellPad = 5;      // between a cell's border and its text
constexpr double kHeaderGap = 16;   // between the two halves of the header band
constexpr int kMaxCellChars = 300;  // longer texts are cut with an ellipsis

// ---- file names -------------------------------------------------------------------------------

// Letters, digits, "-" and "_" pass; "/" becomes "-" where asked; anything
// else becomes "-". A part that had to be changed otherwise, or cut to
// maxLen, gets a hash of the original so that different texts stay apart.
QString safePart(const QString& text, int maxLen, bool slashToDash) {
    // With slashToDash "INV/7" becomes "INV-7" without a hash, while "INV 7" becomes "INV-7-" plus
    // the hash. The hash is added after the cut, so the result can be longer than maxLen.
    QString out;
    bool altered = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           u == '-' || u == '_';
        if (plain) {
            out += c;
        } else if (u == '/' && slashToDash) {
            out += QLatin1Char('-');
        } else {
            out += QLatin1Char('-');
            altered = true;
        }
    }
    if (out.size() > maxLen) {
        out.truncate(maxLen);
        altered = true;
    }
    // The hash is taken from the untouched text, not from out, and is padded to at least eight hex
    // digits.
    if (altered) out += QStringLiteral("-%1").arg(ids::stableHash(text), 8, 16, QLatin1Char('0'));
    return out;
}

// Pictographs (emoji) are drawn from colour bitmap fonts that a PDF cannot
// show: they would print as blank gaps. They are left out, with their
// joiners and presentation selectors.
bool isPictograph(char32_t u) {
    // The range from U+2600 also holds plain symbols such as the check mark U+2713, which are
    // dropped as well.
    return (u >= 0x1F000 && u <= 0x1FAFF) || (u >= 0x2600 && u <= 0x27BF) || (u >= 0x2B00 && u <= 0x2BFF) ||
           (u >= 0xFE00 && u <= 0xFE0F) || u == 0x200D || u == 0x20E3 || (u >= 0xE0000 && u <= 0xE007F);
}

// A text as the document prints it: without pictographs, and cut with an
// ellipsis past kMaxCellChars characters.
QString printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool dropped = false;
    // Whole code points are needed here, because in UTF-16 an emoji is split into two halves that
    // the ranges would not recognise.
    const QList<uint> points = text.toUcs4();
    for (uint u : points) {
        if (isPictograph(u)) {
            dropped = true;
            continue;
        }
        if (u > 0xFFFF) {
            const char32_t c = u;
            out += QString::fromUcs4(&c, 1);
        } else {
            out += QChar(static_cast<char16_t>(u));
        }
    }
    // Taking an emoji out of the middle of a text leaves two spaces, which are merged into one. A
    // text that lost nothing keeps its spacing as typed.
    if (dropped) {
        while (out.contains(QStringLiteral("  "))) out.replace(QStringLiteral("  "), QStringLiteral(" "));
        out = out.trimmed();
    }
    if (out.size() <= kMaxCellChars) return out;
    qsizetype n = kMaxCellChars;
    // The cut must not split a surrogate pair. If the 300th unit is the first half of one, only
    // 299 units are kept before the ellipsis.
    if (out.at(n - 1).isHighSurrogate()) --n;
    return out.left(n) + QStringLiteral("…");
}

// ---- text boxes -----------------------------------------------------------------------------------

QFont helvetica(double pt, bool bold = false) {
    QFont f(QStringLiteral("Helvetica"));
    // Lets Qt choose another sans-serif font where Helvetica is not installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

// A text laid out in a given width: wraps at words, and anywhere when a
// single word is wider than the box.
struct TextBox {
    QString text;
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    double width = 0;
    double height = 0;
    // Chosen by layout and used again by draw, so the lines break where they were measured. A box
    // has to be laid out before it is drawn.
    int wrap = Qt::TextWordWrap;

    // The width on a single line, before any wrapping. Qt's constructor takes a non-const device,
    // hence the cast.
    double naturalWidth(const QPaintDevice* device) const {
        return QFontMetricsF(font, const_cast<QPaintDevice*>(device)).horizontalAdvance(text);
    }
    void layout(const QPaintDevice* device, double w) {
        const QFontMetricsF fm(font, const_cast<QPaintDevice*>(device));
        width = w;
        wrap = Qt::TextWordWrap;
        // The box is given a practically unlimited height, so only the width decides where lines
        // break.
        QRectF r = fm.boundingRect(QRectF(0, 0, w, 1e7), wrap, text);
        // Word wrapping leaves a long word whole, which shows as a result wider than the box. The
        // small tolerance keeps rounding noise from switching to breaks inside words.
        if (r.width() > w + 0.01) {
            wrap = Qt::TextWrapAnywhere;
            r = fm.boundingRect(QRectF(0, 0, w, 1e7), wrap, text);
        }
        // An empty text still takes one line, so blank cells and names keep their height.
        height = std::max(r.height(), fm.height());
    }
    void draw(QPainter& p, double x, double y) const {
        p.setFont(font);
        p.setPen(color);
        p.drawText(QRectF(x, y, width, height), static_cast<int>(align) | wrap, text);
    }
};

// The gap counts only between boxes: heights 20, 12 and 12 with a gap of 2 make 48.
double stackHeight(const std::vector<TextBox>& boxes, double gap) {
    double h = 0;
    for (size_t i = 0; i < boxes.size(); ++i) h += boxes[i].height + (i ? gap : 0);
    return h;
}

// Steps down by the same heights and gap as stackHeight. The gap added after the last box has no
// effect, since y is a local copy.
void drawStack(QPainter& p, const std::vector<TextBox>& boxes, double x, double y, double gap) {
    for (const TextBox& b : boxes) {
        b.draw(p, x, y);
        y += b.height + gap;
    }
}

// y is the top edge of the line. A pen is centred on its path, so the path is moved down by half
// the thickness: 1.5 thick at y 100 is drawn at 100.75 and covers 100 to 101.5. The flat cap keeps
// the ends at x0 and x1.
void rule(QPainter& p, double x0, double x1, double y, double thickness, const QColor& color = Qt::black) {
    QPen pen(color, thickness);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(QPointF(x0, y + thickness / 2), QPointF(x1, y + thickness / 2));
}

// ---- the page plan ------------------------------------------------------------------------------

struct PagePlan {
    bool table = true;       // the table (header row and rows) is on this page
    double tableTop = 0;
    int first = 0;           // first line on this page
    int count = 0;           // lines on this page
    // Set on the last page only.
    bool totals = false;
    double totalsTop = 0;
};

// One label and amount in the totals block, with the amount already formatted as text.
struct TotalsRow {
    QString label;
    QString value;
    bool bold = false;
};

}  // namespace

InvoiceDocument::InvoiceDocument(Business business, Invoice invoice, InvoiceLines lines)
    : business_(std::move(business)), invoice_(std::move(invoice)), lines_(std::move(lines)) {}

// For an id "biz_ab12" and the number "INV/7" the name is "invoice_ab12_INV-7.pdf". An id that is
// nothing but the prefix takes the second branch, like one without it.
QString InvoiceDocument::fileName(const QString& businessId, const QString& invoiceNo) {
    static const QString kPrefix = QString::fromLatin1(ids::kBusiness);
    QString biz;
    if (businessId.startsWith(kPrefix) && businessId.size() > kPrefix.size())
        biz = safePart(businessId.mid(kPrefix.size()), 24, false);
    else  // not the usual form: keep it apart from every "biz_" id by the hash
        biz = safePart(businessId.isEmpty() ? QString::fromLatin1(ids::kNoBusiness) : businessId, 16, false) +
              QStringLiteral("-%1").arg(ids::stableHash(businessId), 8, 16, QLatin1Char('0'));
    return QStringLiteral("invoice_") + biz + QLatin1Char('_') + safePart(invoiceNo, 60, true) +
           QStringLiteral(".pdf");
}

QString InvoiceDocument::shareCaption(const QString& invoiceNo) { return QStringLiteral("Tijorix Invoice #") + invoiceNo; }

QString InvoiceDocument::percentLabel(double tax, double taxable) {
    // Written as !(taxable > 0) so that NaN is refused together with zero and negative values.
    if (!(taxable > 0) || !std::isfinite(taxable) || !std::isfinite(tax)) return QStringLiteral("0");
    const double p = tax / taxable * 100;
    if (!std::isfinite(p)) return QStringLiteral("0");
    const double whole = std::round(p);
    // Floating-point division can miss a whole percentage by a hair, so a value this close to one
    // prints without decimals: 90 on 1000 gives "9". Others get one decimal, so 25 on 1000 gives
    // "2.5".
    if (std::fabs(p - whole) <= 1e-9 * std::max(1.0, std::fabs(p))) {
        const QString s = QString::number(whole, 'f', 0);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    return QString::number(p, 'f', 1);
}

// With one rate or none among the taxed lines, each tax gets a single row holding the invoice's
// own figure. With several rates it gets one row per rate, worked out from the lines and then
// adjusted to add up to the invoice's figure.
QList<InvoiceDocument::TaxRow> InvoiceDocument::taxRows(const Invoice& invoice, const InvoiceLines& lines) {
    // The rates of the lines that carry tax, with each rate's taxable value.
    std::vector<std::pair<double, double>> byRate;  // rate, taxable; in rate order
    for (const InvoiceLine& l : lines) {
        // Lines without a positive rate or without an amount add no tax. Counting them as a rate
        // would break a one-rate invoice into several rows.
        if (!(l.gstRate > 0) || !std::isfinite(l.gstRate) || !std::isfinite(l.amount) || l.amount == 0) continue;
        auto it = std::find_if(byRate.begin(), byRate.end(), [&](const auto& r) { return r.first == l.gstRate; });
        // Inserted at its sorted place, so the rows come out from the lowest rate to the highest.
        if (it == byRate.end()) it = byRate.insert(std::upper_bound(byRate.begin(), byRate.end(), std::pair{l.gstRate, 0.0},
                                                                  [](const auto& a, const auto& b) { return a.first < b.first; }),
                                                 {l.gstRate, 0.0});
        it->second += l.amount;
    }

    QList<TaxRow> out;
    // A rate as the GST schedules write it: 18, 2.5, 0.125.
    auto rate = [](double r) {
        // Three decimals are always printed, so there is always a point to stop at and "100.000"
        // cannot lose the zeros of 100.
        QString s = QString::number(r, 'f', 3);
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        return s;
    };
    const std::pair<const char*, double> taxes[] = {{"CGST", invoice.cgst}, {"SGST", invoice.sgst}, {"IGST", invoice.igst}};
    for (const auto& [name, total] : taxes) {
        // A tax the invoice does not charge gets no row.
        if (!(total > 0)) continue;
        const QString tax = QString::fromLatin1(name);
        // CGST and SGST each carry half of the rate, IGST the whole of it.
        const bool half = tax != QLatin1String("IGST");
        if (byRate.size() <= 1) {
            // With a single 18 % rate the label reads "CGST (9%):". When no line carries a rate,
            // the percentage is worked back from the tax and the subtotal.
            const QString pct = byRate.empty() ? percentLabel(total, invoice.subtotal)
                                               : rate(half ? byRate.front().first / 2 : byRate.front().first);
            out.append({tax + QStringLiteral(" (") + pct + QStringLiteral("%):"), total});
            continue;
        }
        // Marks where this tax's rows begin, so the correction below cannot land on a row of the
        // tax before it.
        const qsizetype first = out.size();
        double shown = 0;
        for (const auto& [r, taxable] : byRate) {
            const double part = money::roundPaise(taxable * r / 100 / (half ? 2 : 1));
            out.append({tax + QStringLiteral(" @ ") + rate(half ? r / 2 : r) + QStringLiteral("%:"), part});
            shown += part;
        }
        // The invoice's figure was rounded once over all lines; the rows
        // were rounded rate by rate. The difference (a paisa or so) goes to
        // the largest row.
        const double rest = money::roundPaise(total - shown);
        if (rest != 0) {
            qsizetype largest = first;
            // Strictly greater, so among equal rows the first one takes the difference.
            for (qsizetype i = first; i < out.size(); ++i)
                if (out[i].amount > out[largest].amount) largest = i;
            out[largest].amount = money::roundPaise(out[largest].amount + rest);
        }
    }
    return out;
}

// Returns an empty text when no code is found or the code is not in the list. writeTo then leaves
// the line out.
QString InvoiceDocument::placeOfSupplyText(const Business& business, const Invoice& invoice) {
    // The place chosen on the bill when the invoice keeps it. For older
    // invoices: one with IGST went out of the shop's state, to the state of
    // the buyer's GSTIN when it names one; otherwise the supply stayed in the
    // shop's own state.
    QString code;
    if (invoice.placeOfSupply && !invoice.placeOfSupply->trimmed().isEmpty()) {
        code = invoice.placeOfSupply->trimmed();
    } else if (invoice.igst > 0) {
        // If the GSTIN is missing or names the shop's own state, code stays empty, because IGST
        // contradicts a supply within that state.
        const QString gstin = invoice.customerGstin.value_or(QString()).trimmed();
        if (gstin.size() >= 2 && gstin.left(2) != business.stateCode) code = gstin.left(2);
    } else {
        code = business.stateCode;
    }
    for (const invoicemath::StateCode& s : invoicemath::stateCodes())
        if (s.code == code) return QStringLiteral("Place of Supply: ") + s.name + QStringLiteral(" (") + s.code + QLatin1Char(')');
    return {};
}

QString InvoiceDocument::writeToDocuments() const {
    const QString dir = Platform::paths().documentsDir();
    // The business id stored with the invoice comes first, and the current business is used only
    // when the invoice has none.
    const QString name = fileName(invoice_.businessId.isEmpty() ? business_.id : invoice_.businessId,
                                  invoice_.invoiceNo);
    // There is no folder to name here, so the error carries the bare file name as its path.
    if (dir.isEmpty()) throw DocumentError(name, QStringLiteral("no documents folder is known"));
    return writeTo(QDir(dir).filePath(name));
}

// Returns the absolute path of the file. pagesWritten may be null and is set only after the file
// has been saved.
QString InvoiceDocument::writeTo(const QString& path, int* pagesWritten) const {
    // Fonts cannot be measured or drawn without a QGuiApplication. The cast also gives null when
    // there is no application object at all.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw DocumentError(path, QStringLiteral("drawing the document needs a GUI application"));
    const QFileInfo info(path);
    if (path.isEmpty() || info.fileName().isEmpty()) throw DocumentError(path, QStringLiteral("no file name"));
    // mkpath also succeeds when the folder already exists. It runs before drawing, so an unusable
    // folder is reported early.
    if (!QDir().mkpath(info.absolutePath()))
        throw DocumentError(path, QStringLiteral("the folder %1 cannot be created").arg(info.absolutePath()));
    if (info.isDir()) throw DocumentError(path, QStringLiteral("a folder of that name is in the way"));
    if (info.exists() && !info.isFile()) throw DocumentError(path, QStringLiteral("not a regular file"));

    // Drawn in memory, then written in one piece and checked (PrivateFiles).
    QByteArray pdf;
    // The buffer writes into pdf and the writer into the buffer. Declared in this order, they are
    // destroyed in reverse, and none outlives what it writes to.
    QBuffer file(&pdf);
    file.open(QIODevice::WriteOnly);

    QPdfWriter writer(&file);
    writer.setResolution(72);  // one unit is one point
    // The page has no margins of its own, since the coordinates below already leave kMargin on
    // each side.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Point));
    writer.setTitle(QStringLiteral("Tax Invoice ") + invoice_.invoiceNo);
    writer.setCreator(QStringLiteral("Tijorix"));
    const QPaintDevice* dev = &writer;

    const double left = kMargin, top = kMargin;
    const double right = kPageWidth - kMargin, bottom = kPageHeight - kMargin;
    const double width = right - left;

    // ---- header band ------------------------------------------------------------------------------
    std::vector<TextBox> rightBoxes;
    {
        TextBox t{QStringLiteral("TAX INVOICE"), helvetica(16, true), kIndigo, Qt::AlignRight | Qt::AlignTop};
        rightBoxes.push_back(t);
        rightBoxes.push_back({QStringLiteral("Invoice No: ") + invoice_.invoiceNo, helvetica(kDefaultPt, true),
                              Qt::black, Qt::AlignRight | Qt::AlignTop});
        // The C locale keeps the date the same whatever the user's language settings are.
        rightBoxes.push_back({QStringLiteral("Date: ") +
                                  QLocale::c().toString(invoice_.invoiceDate.date(), QStringLiteral("dd-MM-yyyy")),
                              helvetica(kDefaultPt), Qt::black, Qt::AlignRight | Qt::AlignTop});
    }
    double rightW = 0;
    // Rounded up with a point to spare, so that a text which fits is not wrapped because of
    // rounding.
    for (const TextBox& b : rightBoxes) rightW = std::max(rightW, std::ceil(b.naturalWidth(dev)) + 1);
    // A long invoice number may take at most 45 % of the width and wraps beyond that, which leaves
    // room for the shop's details.
    rightW = std::min(rightW, width * 0.45);
    for (TextBox& b : rightBoxes) b.layout(dev, rightW);

    const double leftW = width - rightW - kHeaderGap;
    std::vector<TextBox> leftBoxes;
    leftBoxes.push_back({printable(business_.name), helvetica(22, true)});
    // A field that holds only spaces counts as missing, so no label is printed with nothing after
    // it.
    auto present = [](const std::optional<QString>& s) { return s && !s->trimmed().isEmpty(); };
    if (present(business_.gstin))
        leftBoxes.push_back({QStringLiteral("GSTIN: ") + printable(*business_.gstin), helvetica(kDefaultPt)});
    if (present(business_.address)) leftBoxes.push_back({printable(*business_.address), helvetica(kDefaultPt)});
    if (present(business_.phone))
        leftBoxes.push_back({QStringLiteral("Phone: ") + printable(*business_.phone), helvetica(kDefaultPt)});
    for (TextBox& b : leftBoxes) b.layout(dev, leftW);

    const double leftH = stackHeight(leftBoxes, 2), rightH = stackHeight(rightBoxes, 2);
    const double headerH = std::max(leftH, rightH);

    // ---- bill to -----------------------------------------------------------------------------------------
    std::vector<TextBox> billTo;
    billTo.push_back({QStringLiteral("Bill To:"), helvetica(12, true)});
    billTo.push_back({printable(invoice_.customerName), helvetica(kDefaultPt)});
    if (present(invoice_.customerGstin))
        billTo.push_back({QStringLiteral("GSTIN: ") + printable(*invoice_.customerGstin), helvetica(kDefaultPt)});
    if (present(invoice_.customerPhone))
        billTo.push_back({QStringLiteral("Phone: ") + printable(*invoice_.customerPhone), helvetica(kDefaultPt)});
    if (const QString place = placeOfSupplyText(business_, invoice_); !place.isEmpty())
        billTo.push_back({place, helvetica(kDefaultPt)});
    for (TextBox& b : billTo) b.layout(dev, width);

    constexpr double kRuleGap = 8, kRule = 1.5;
    // Adds up what the first page draws above the table: header, gap, rule, 10 points, the Bill To
    // block and 16 points. It has to stay in step with the drawing code.
    const double tableStart = top + headerH + kRuleGap + kRule + 10 + stackHeight(billTo, 2) + 16;

    // ---- the table --------------------------------------------------------------------------------------
    constexpr int kCols = 7;
    constexpr int kDesc = 1;
    const QStringList heads{QStringLiteral("#"),   QStringLiteral("Item Description"), QStringLiteral("HSN"),
                            QStringLiteral("Qty"), QStringLiteral("Rate"),             QStringLiteral("GST%"),
                            QStringLiteral("Total")};
    const QFont headFont = helvetica(kDefaultPt, true);
    const QFont cellFont = helvetica(kDefaultPt);
    std::vector<std::array<QString, kCols>> cells;
    cells.reserve(lines_.size());
    for (int i = 0; i < lines_.size(); ++i) {
        const InvoiceLine& l = lines_.at(i);
        cells.push_back({QString::number(i + 1), printable(l.itemName), printable(l.hsn.value_or(QString())),
                         money::shortestWithFraction(l.qty), money::rs(l.rate),
                         money::shortestWithFraction(l.gstRate) + QLatin1Char('%'), money::rs(l.amount)});
    }

    // Columns sized to their contents; the description takes what is left
    // of the page width (and wraps when that is less than it needs).
    std::array<double, kCols> colW{};
    {
        const QFontMetricsF hm(headFont, const_cast<QPaintDevice*>(dev));
        const QFontMetricsF cm(cellFont, const_cast<QPaintDevice*>(dev));
        for (int c = 0; c < kCols; ++c) colW[c] = hm.horizontalAdvance(heads.at(c));
        for (const auto& row : cells)
            for (int c = 0; c < kCols; ++c) colW[c] = std::max(colW[c], cm.horizontalAdvance(row[c]));
        // A text 30.2 wide gets 31 + 10 + 1 = 42. The extra point keeps it from wrapping once the
        // padding is taken off again.
        for (double& w : colW) w = std::ceil(w) + 2 * kCellPad + 1;
        double others = 0;
        for (int c = 0; c < kCols; ++c)
            if (c != kDesc) others += colW[c];
        constexpr double kMinDesc = 110;
        if (width - others >= kMinDesc) {
            colW[kDesc] = width - others;
        } else {
            // Figures too wide for the page: every column gives up width in
            // proportion and its text wraps.
            colW[kDesc] = kMinDesc;
            // With a width of 500 and other columns of 600 in total, the scale is 390 / 600 =
            // 0.65, and a column of 90 becomes 58.
            const double scale = (width - kMinDesc) / others;
            for (int c = 0; c < kCols; ++c)
                if (c != kDesc) colW[c] = std::max(2 * kCellPad + 8, std::floor(colW[c] * scale));
            double sum = 0;
            for (double w : colW) sum += w;
            // Rounding down leaves fractions of points over. The description takes them, so that
            // the table still reaches the right margin.
            colW[kDesc] += std::max(0.0, width - sum);
        }
    }

    // Lays the texts of one row out in their columns, less the padding on both sides. colW must be
    // final before this is called.
    auto rowBoxes = [&](const std::array<QString, kCols>& texts, bool head) {
        std::array<TextBox, kCols> boxes;
        for (int c = 0; c < kCols; ++c) {
            boxes[c].text = texts[c];
            boxes[c].font = head ? headFont : cellFont;
            boxes[c].color = head ? QColor(Qt::white) : QColor(Qt::black);
            boxes[c].align = head ? (Qt::AlignHCenter | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignTop);
            boxes[c].layout(dev, colW[c] - 2 * kCellPad);
        }
        return boxes;
    };
    // The tallest cell sets the height of the whole row.
    auto rowHeight = [](const std::array<TextBox, kCols>& boxes) {
        double h = 0;
        for (const TextBox& b : boxes) h = std::max(h, b.height);
        return h + 2 * kCellPad;
    };
    std::array<QString, kCols> headTexts;
    for (int c = 0; c < kCols; ++c) headTexts[c] = heads.at(c);
    const auto headBoxes = rowBoxes(headTexts, true);
    const double headRowH = rowHeight(headBoxes);
    // bodyBoxes and rowH run parallel to the invoice lines, and the page plan refers to both by
    // line index.
    std::vector<std::array<TextBox, kCols>> bodyBoxes;
    std::vector<double> rowH;
    bodyBoxes.reserve(cells.size());
    rowH.reserve(cells.size());
    for (const auto& row : cells) {
        bodyBoxes.push_back(rowBoxes(row, false));
        rowH.push_back(rowHeight(bodyBoxes.back()));
    }

    // ---- totals ----------------------------------------------------------------------------------------
    std::vector<TotalsRow> totals;
    totals.push_back({QStringLiteral("Taxable Amount:"), money::rs(invoice_.subtotal)});
    for (const TaxRow& r : taxRows(invoice_, lines_)) totals.push_back({r.label, money::rs(r.amount)});
    // Kept out of totals because a rule is drawn above it. The height below therefore counts
    // totals.size() + 1 rows.
    const TotalsRow grand{QStringLiteral("Grand Total:"), money::rs(invoice_.total), true};
    const QFont totalFont = helvetica(10), totalBold = helvetica(10, true);
    double totalsW = 200;
    {
        const QFontMetricsF fb(totalBold, const_cast<QPaintDevice*>(dev));
        // Measured in bold although these rows print in the normal weight, so label and value also
        // have room in the heavier face. The 16 points keep the two apart.
        for (const TotalsRow& r : totals)
            totalsW = std::max(totalsW, fb.horizontalAdvance(r.label) + fb.horizontalAdvance(r.value) + 16);
        totalsW = std::max(totalsW, fb.horizontalAdvance(grand.label) + fb.horizontalAdvance(grand.value) + 16);
        totalsW = std::min(std::ceil(totalsW), width);
    }
    // The 4 extra points are split when drawing, 2 above the text and 2 below.
    const double totalsRowH = QFontMetricsF(totalBold, const_cast<QPaintDevice*>(dev)).height() + 4;
    // The signature block under the totals: "For <shop>", room to sign, and
    // "Authorised Signatory".
    TextBox signFor{QStringLiteral("For ") + printable(business_.name), helvetica(kDefaultPt, true), Qt::black,
                    Qt::AlignRight | Qt::AlignTop};
    TextBox signLine{QStringLiteral("Authorised Signatory"), helvetica(kDefaultPt), Qt::black,
                     Qt::AlignRight | Qt::AlignTop};
    signFor.layout(dev, width * 0.5);
    signLine.layout(dev, width * 0.5);
    constexpr double kSignGap = 18, kSignSpace = 36;
    const double signH = kSignGap + signFor.height + kSignSpace + signLine.height;
    // The 5 points are the step past the rule above the grand total. This sum decides whether the
    // block fits on the page, so it must match what is drawn.
    const double totalsH = totalsRowH * static_cast<double>(totals.size() + 1) + 5 + signH;  // + the rule

    // ---- foot -------------------------------------------------------------------------------------------
    TextBox terms{QStringLiteral("Terms & Conditions: Goods once sold will not be taken back. Computer generated invoice."),
                  helvetica(9), kGrey};
    constexpr double kPageNoW = 72;
    // Leaves a strip at the right end of the foot free for the page number.
    terms.layout(dev, width - kPageNoW);
    // The foot is placed upwards from the bottom margin, so terms that wrap to more lines leave
    // less room for the table.
    const double footTop = bottom - terms.height - 6;  // the rule, then the terms
    const double contentBottom = footTop - 8;
    TextBox caption{QStringLiteral("Invoice No: ") + invoice_.invoiceNo + QStringLiteral(" (continued)"), helvetica(9),
                    kGrey};
    caption.layout(dev, width);
    // Where content starts from the second page on, below the caption that takes the place of the
    // full header.
    const double continuedTop = top + caption.height + 8;

    // ---- pages ------------------------------------------------------------------------------------------
    std::vector<PagePlan> pages;
    PagePlan cur;
    cur.tableTop = tableStart;
    const double firstRowH = rowH.empty() ? 0 : rowH.front();
    // The first page then carries only the header, and the table starts on the second. With no
    // lines, only the table's header row has to fit.
    if (tableStart + headRowH + firstRowH > contentBottom) {  // not even one line fits under the header
        cur.table = false;
        pages.push_back(cur);
        cur = PagePlan{};
        cur.tableTop = continuedTop;
    }
    double y = cur.tableTop + headRowH;
    for (int i = 0; i < static_cast<int>(rowH.size()); ++i) {
        // The count test lets a row too tall for any page go onto an empty one. Without it such a
        // row would first push out a page with no lines.
        if (y + rowH[i] > contentBottom && cur.count > 0) {
            pages.push_back(cur);
            cur = PagePlan{};
            cur.tableTop = continuedTop;
            cur.first = i;
            y = continuedTop + headRowH;
        }
        y += rowH[i];
        ++cur.count;
    }
    y += 16;
    // The totals and the signature are never split: if they do not fit whole, they move together
    // to a page without a table.
    if (y + totalsH > contentBottom) {
        pages.push_back(cur);
        cur = PagePlan{};
        cur.table = false;
        y = continuedTop;
    }
    cur.totals = true;
    cur.totalsTop = y;
    // The last page is still in cur at this point, so even an invoice without lines gets at least
    // one page.
    pages.push_back(cur);

    // ---- drawing -----------------------------------------------------------------------------------------
    QPainter p;
    if (!p.begin(&writer)) {
        throw DocumentError(path, QStringLiteral("the PDF writer could not start"));
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    const int pageCount = static_cast<int>(pages.size());
    for (int pi = 0; pi < pageCount; ++pi) {
        const PagePlan& page = pages[pi];
        // Starting the painter has already opened the first page, so calling this for it would put
        // a blank page in front.
        if (pi > 0) writer.newPage();

        if (pi == 0) {
            // The shorter half of the header is centred against the taller one.
            drawStack(p, leftBoxes, left, top + (headerH - leftH) / 2, 2);
            drawStack(p, rightBoxes, right - rightW, top + (headerH - rightH) / 2, 2);
            const double ruleY = top + headerH + kRuleGap;
            rule(p, left, right, ruleY, kRule);
            drawStack(p, billTo, left, ruleY + kRule + 10, 2);
        } else {
            caption.draw(p, left, top);
        }

        if (page.table) {
            double ty = page.tableTop;
            // ty is captured by reference, so each call draws below the row before it.
            auto drawRow = [&](const std::array<TextBox, kCols>& boxes, double h, bool head) {
                double x = left;
                for (int c = 0; c < kCols; ++c) {
                    const QRectF cell(x, ty, colW[c], h);
                    // The fill comes before the text, which it would otherwise cover.
                    if (head) p.fillRect(cell, kIndigo);
                    if (head) boxes[c].draw(p, x + kCellPad, ty + (h - boxes[c].height) / 2);
                    else boxes[c].draw(p, x + kCellPad, ty + kCellPad);
                    // Drawing the text has left the pen in the text's colour, white in the header
                    // row, so it is set again for the border.
                    p.setPen(QPen(Qt::black, 1));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(cell);
                    x += colW[c];
                }
                ty += h;
            };
            drawRow(headBoxes, headRowH, true);
            for (int i = page.first; i < page.first + page.count; ++i) drawRow(bodyBoxes[i], rowH[i], false);
        }

        if (page.totals) {
            const double x0 = right - totalsW;
            double ty = page.totalsTop;
            // Moves ty down by totalsRowH on each call, the same step that totalsH counts.
            auto drawTotal = [&](const TotalsRow& r) {
                p.setFont(r.bold ? totalBold : totalFont);
                p.setPen(Qt::black);
                const QRectF box(x0, ty + 2, totalsW, totalsRowH - 4);
                p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, r.label);
                p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, r.value);
                ty += totalsRowH;
            };
            for (const TotalsRow& r : totals) drawTotal(r);
            // From here the steps of 5, kSignGap and kSignSpace repeat those in totalsH and signH,
            // so that the block ends where the plan expected.
            rule(p, x0, right, ty + 2, 1);
            ty += 5;
            drawTotal(grand);
            ty += kSignGap;
            signFor.draw(p, right - width * 0.5, ty);
            ty += signFor.height + kSignSpace;
            // The line to sign on is at least 140 points wide, or wider if the label needs it, and
            // sits 4 points above the label.
            rule(p, right - std::max(signLine.naturalWidth(dev) + 8, 140.0), right, ty - 4, 0.75, kGrey);
            signLine.draw(p, right - width * 0.5, ty);
        }

        rule(p, left, right, footTop, 1, kGrey);
        terms.draw(p, left, footTop + 6);
        // A document of one page gets no page number.
        if (pageCount > 1) {
            p.setFont(helvetica(9));
            p.setPen(kGrey);
            p.drawText(QRectF(right - kPageNoW, footTop + 6, kPageNoW, terms.height), Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("Page %1 of %2").arg(pi + 1).arg(pageCount));
        }
    }
    // Ending the painter writes the closing part of the PDF, so pdf is not complete before this
    // and must not be saved earlier.
    if (!p.end()) throw DocumentError(path, QStringLiteral("the PDF could not be finished"));
    file.close();
    try {
        PrivateFiles::write(path, pdf);
    } catch (const FileWriteError& e) {
        // Passed on as a DocumentError with its reason, so callers need to catch only one type for
        // a failed write.
        throw DocumentError(path, e.reason());
    }
    if (pagesWritten) *pagesWritten = pageCount;
    return info.absoluteFilePath();
}

}  // namespace tijorix
