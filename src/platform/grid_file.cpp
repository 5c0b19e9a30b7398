// Saving and loading a FlexGrid: the snapshot of contents and layout, and the
// comma text.
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "platform/grid.h"
#include "platform/text.h"
#include "platform/vb.h"
#include "platform/whole_file.h"

namespace {

// Snapshots carry this name and version, and restore refuses a file in which either differs.
// Changing one of them makes existing snapshots unloadable, as restore has no branch for another
// version.
constexpr auto kFormatName = "BVR640 grid";
constexpr int kFormatVersion = 1;
// Bounds that no real snapshot comes near; a file beyond them is damaged.
constexpr qint64 kMaxFileBytes = 512ll * 1024 * 1024;
constexpr int kMaxRows = 10'000'000;
constexpr int kMaxCols = 100'000;

// Wraps a value as a tag "t" and a value "v", so that jsonToVariant can bring back a type that
// bare JSON would lose. An invalid variant becomes JSON null, which stays distinct from the tag
// "n" for a null pointer value.
QJsonValue variantToJson(const QVariant& v) {
  if (!v.isValid()) return QJsonValue();
  QJsonObject o;
  const int type = v.typeId();
  if (type == QMetaType::Bool) {
    o["t"] = "b";
    o["v"] = v.toBool();
  } else if (type == QMetaType::Nullptr) {
    o["t"] = "n";
  } else if (vb::IsNumber(v) && type != QMetaType::Double && type != QMetaType::Float &&
             v.toDouble() == double(v.toLongLong())) {
    o["t"] = "i";  // as text: a JSON number would lose digits beyond 2^53
    o["v"] = QString::number(v.toLongLong());
  } else if (vb::IsNumber(v)) {
    // Floating types land here even when whole, so 5.0 is read back as a double and not as an int.
    o["t"] = "d";
    o["v"] = v.toDouble();
  } else {
    // Whatever has no tag of its own is kept only as its text and comes back as a QString.
    o["t"] = "s";
    o["v"] = v.toString();
  }
  return o;
}

// Returns false for an unknown tag or a value whose JSON type does not fit its tag, and then
// leaves out unchanged. A missing member counts as an invalid variant, which lets snapshot omit
// "data".
bool jsonToVariant(const QJsonValue& j, QVariant& out) {
  if (j.isNull() || j.isUndefined()) {
    out = QVariant();
    return true;
  }
  if (!j.isObject()) return false;
  const QJsonObject o = j.toObject();
  const QString t = o.value("t").toString();
  const QJsonValue v = o.value("v");
  if (t == "b" && v.isBool()) out = v.toBool();
  else if (t == "d" && v.isDouble()) out = v.toDouble();
  else if (t == "s" && v.isString()) out = v.toString();
  else if (t == "n") out = QVariant::fromValue(nullptr);
  else if (t == "i" && v.isString()) {
    bool ok = false;
    const qlonglong n = v.toString().toLongLong(&ok);
    if (!ok) return false;
    // The integer's original width is not recorded: a stored "7" returns as int whatever type it
    // had, while "3000000000" exceeds INT_MAX and stays a qlonglong.
    if (n >= INT_MIN && n <= INT_MAX) out = int(n);
    else out = n;
  } else {
    return false;
  }
  return true;
}

// A whole number within [lo, hi]. The range comes first: converting a number
// beyond the integers (1e30) is undefined; NaN passes no comparison.
bool wholeWithin(double d, double lo, double hi) { return d >= lo && d <= hi && d == std::floor(d); }

// An integer member within [lo, hi]; a missing member gives def.
bool readInt(const QJsonObject& o, const char* key, int lo, int hi, int def, int& out) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined()) {
    // The default is not held to [lo, hi], so callers can pass -1 to recognise a missing member.
    // An explicit JSON null is not missing and fails below.
    out = def;
    return true;
  }
  if (!v.isDouble()) return false;
  const double d = v.toDouble();
  if (!wholeWithin(d, lo, hi)) return false;
  out = int(d);
  return true;
}

bool readString(const QJsonObject& o, const char* key, QString& out) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined()) {
    out.clear();
    return true;
  }
  if (!v.isString()) return false;
  out = v.toString();
  return true;
}

bool readBool(const QJsonObject& o, const char* key, bool& out) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined()) {
    out = false;
    return true;
  }
  if (!v.isBool()) return false;
  out = v.toBool();
  return true;
}

// Quotes a field only where a comma, a quote or a line break would be misread: 5" pipe becomes
// "5"" pipe".
QString commaCell(const QString& text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
    return text;
  QString quoted = text;
  // Inner quotes are doubled before the outer pair is added; the other way round would double the
  // outer pair too.
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool writeWhole(const QString& fileName, const QByteArray& bytes) {
  if (fileName.isEmpty()) return false;
  return sys::WriteWholeFile(fileName, bytes, nullptr);
}

}  // namespace

// The two halves of the snapshot format, plus the comma text. A member added to snapshot needs its
// reader in restore, and the default restore uses for a missing member must equal the value
// snapshot leaves out.
struct GridFile {
  static QByteArray snapshot(const FlexGrid& g) {
    QJsonObject root;
    root["format"] = kFormatName;
    root["version"] = kFormatVersion;
    root["rows"] = g.rowCount();
    root["cols"] = g.colCount();
    root["fixedRows"] = g.fixedRows_;
    root["fixedCols"] = g.fixedCols_;
    root["formatString"] = g.formatString_;
    QJsonArray cols;
    for (const FlexGrid::GridCol& c : g.cols_) {
      QJsonObject o;
      // A negative width is left out and returns as -1; a width of 0 is a real value and is
      // written.
      if (c.widthPx >= 0) o["width"] = c.widthPx;
      if (c.hidden) o["hidden"] = true;
      o["align"] = int(c.align);
      if (c.fixedAlign >= 0) o["fixedAlign"] = int(c.fixedAlign);
      if (c.dataType) o["dataType"] = c.dataType;
      if (!c.format.isEmpty()) o["format"] = c.format;
      if (!c.key.isEmpty()) o["key"] = c.key;
      if (!c.comboList.isEmpty()) o["combo"] = c.comboList;
      cols.append(o);
    }
    root["columns"] = cols;
    QJsonArray rows;
    for (const FlexGrid::GridRow& r : g.rows_) {
      QJsonObject o;
      // A row may hold fewer cells than the grid has columns; it is stored at its own length,
      // without padding.
      if (!r.cells.isEmpty()) o["cells"] = QJsonArray::fromStringList(r.cells);
      if (r.data.isValid()) o["data"] = variantToJson(r.data);
      if (r.heightPx >= 0) o["height"] = r.heightPx;
      if (r.hidden) o["hidden"] = true;
      if (r.selected) o["selected"] = true;
      if (r.style) {
        QJsonArray styles;
        for (size_t c = 0; c < r.style->size(); ++c) {
          const FlexGrid::CellStyle& s = (*r.style)[c];
          // Cells without colour or alignment are skipped, so each entry must name its column: a
          // row styled only in column 3 stores one entry with "col" 3.
          if (!s.set && s.align < 0) continue;
          QJsonObject so;
          so["col"] = int(c);
          // Bit 1 of set marks fore and bit 2 marks back, which tells a colour of 0 from no
          // colour. A double holds every 32-bit value exactly.
          if (s.set & 1) so["fore"] = double(s.fore);
          if (s.set & 2) so["back"] = double(s.back);
          if (s.align >= 0) so["align"] = int(s.align);
          styles.append(so);
        }
        if (!styles.isEmpty()) o["style"] = styles;
      }
      rows.append(o);
    }
    root["rowList"] = rows;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
  }

  // Builds the whole grid aside; only a complete, consistent file replaces it.
  static bool restore(FlexGrid& g, const QByteArray& bytes) {
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject root = doc.object();
    if (root.value("format").toString() != QLatin1String(kFormatName)) return false;
    if (root.value("version").toInt(-1) != kFormatVersion) return false;
    int nRows, nCols, fixedRows, fixedCols;
    // The default of -1 lies outside the allowed range, so the second test makes the member
    // mandatory.
    if (!readInt(root, "rows", 0, kMaxRows, -1, nRows) || nRows < 0) return false;
    if (!readInt(root, "cols", 0, kMaxCols, -1, nCols) || nCols < 0) return false;
    // Read after the row count, which is its upper limit: with 5 rows, 5 fixed rows pass and 6 are
    // refused.
    if (!readInt(root, "fixedRows", 0, nRows, 0, fixedRows)) return false;
    if (!readInt(root, "fixedCols", 0, nCols, 0, fixedCols)) return false;
    QString formatString;
    if (!readString(root, "formatString", formatString)) return false;

    const QJsonValue colsValue = root.value("columns");
    const QJsonValue rowsValue = root.value("rowList");
    if (!colsValue.isArray() || !rowsValue.isArray()) return false;
    const QJsonArray colsArray = colsValue.toArray();
    const QJsonArray rowsArray = rowsValue.toArray();
    // The loops below index these arrays by the declared counts, so both must agree.
    if (colsArray.size() != nCols || rowsArray.size() != nRows) return false;

    std::vector<FlexGrid::GridCol> cols(static_cast<size_t>(nCols));
    for (int c = 0; c < nCols; ++c) {
      if (!colsArray[c].isObject()) return false;
      const QJsonObject o = colsArray[c].toObject();
      FlexGrid::GridCol& col = cols[size_t(c)];
      int align, fixedAlign;
      if (!readInt(o, "width", 0, 1'000'000, -1, col.widthPx) || !readBool(o, "hidden", col.hidden) ||
          !readInt(o, "align", 0, flexAlignGeneral, flexAlignGeneral, align) ||
          !readInt(o, "fixedAlign", 0, flexAlignGeneral, -1, fixedAlign) ||
          !readInt(o, "dataType", INT_MIN, INT_MAX, 0, col.dataType) ||
          !readString(o, "format", col.format) || !readString(o, "key", col.key) ||
          !readString(o, "combo", col.comboList))
        return false;
      col.align = qint8(align);
      col.fixedAlign = qint8(fixedAlign);
    }

    std::vector<FlexGrid::GridRow> rows(static_cast<size_t>(nRows));
    for (int r = 0; r < nRows; ++r) {
      if (!rowsArray[r].isObject()) return false;
      const QJsonObject o = rowsArray[r].toObject();
      FlexGrid::GridRow& row = rows[size_t(r)];
      const QJsonValue cells = o.value("cells");
      if (!cells.isUndefined()) {
        if (!cells.isArray()) return false;
        const QJsonArray a = cells.toArray();
        if (a.size() > nCols) return false;
        row.cells.reserve(a.size());
        for (const QJsonValue& v : a) {
          // Checked first because toString would turn a number into an empty string without
          // complaint.
          if (!v.isString()) return false;
          row.cells.append(v.toString());
        }
      }
      if (!jsonToVariant(o.value("data"), row.data)) return false;
      if (!readInt(o, "height", 0, 1'000'000, -1, row.heightPx) || !readBool(o, "hidden", row.hidden) ||
          !readBool(o, "selected", row.selected))
        return false;
      const QJsonValue style = o.value("style");
      if (!style.isUndefined()) {
        if (!style.isArray()) return false;
        // One entry per column, since the vector is indexed by column although the file lists only
        // styled cells.
        row.style = std::make_unique<std::vector<FlexGrid::CellStyle>>(size_t(nCols));
        for (const QJsonValue& v : style.toArray()) {
          if (!v.isObject()) return false;
          const QJsonObject so = v.toObject();
          int c, align;
          if (!readInt(so, "col", 0, nCols - 1, -1, c) || c < 0) return false;
          if (!readInt(so, "align", 0, flexAlignGeneral, -1, align)) return false;
          FlexGrid::CellStyle& s = (*row.style)[size_t(c)];
          // If two entries name the same column, the later alignment wins, even when absent, while
          // colours from both remain.
          s.align = qint8(align);
          for (const auto& [key, bit] : {std::pair{"fore", 1}, std::pair{"back", 2}}) {
            const QJsonValue colour = so.value(QLatin1String(key));
            if (colour.isUndefined()) continue;
            const double d = colour.toDouble(-1);
            // The upper limit is the largest quint32, so the cast below is always defined.
            if (!colour.isDouble() || !wholeWithin(d, 0, 4294967295.0)) return false;
            (bit == 1 ? s.fore : s.back) = quint32(d);
            s.set |= quint8(bit);
          }
        }
      }
    }

    // Up to here only locals were filled, so a refused file leaves the grid as it was. An open
    // edit is dropped uncommitted while its row and column still refer to the old contents.
    g.cancelEdit();
    g.rows_ = std::move(rows);
    g.cols_ = std::move(cols);
    g.fixedRows_ = fixedRows;
    g.fixedCols_ = fixedCols;
    g.formatString_ = formatString;
    // Runs once the new sizes are in place, and before the reset is announced, so that listeners
    // meet a finished grid.
    g.clampCurrent();
    g.notifyReset();
    return true;
  }

  // Writes every row and column, fixed and hidden ones included, and ends each row, the last too,
  // with CR LF. Layout and row data are not kept.
  static QByteArray commaText(const FlexGrid& g) {
    QString out;
    QStringList line;
    for (int r = 0; r < g.rowCount(); ++r) {
      line.clear();
      for (int c = 0; c < g.colCount(); ++c) line.append(commaCell(g.cellText(r, c)));
      out += line.join(QLatin1Char(','));
      out += QLatin1String("\r\n");
    }
    return ansi::encode(out);
  }
};

bool FlexGrid::SaveGrid(const QString& fileName, int what) const {
  touch();
  if (what == flexFileAll) return writeWhole(fileName, GridFile::snapshot(*this));
  if (what == flexFileCommaText) return writeWhole(fileName, GridFile::commaText(*this));
  return false;
}

// Reads only the full snapshot; comma text can be saved but not loaded.
bool FlexGrid::LoadGrid(const QString& fileName, int what) {
  touch();
  if (what != flexFileAll) return false;
  QFile file(fileName);
  // The size is tested before the file is read into memory. A missing file reports size 0 and
  // fails at open instead.
  if (QFileInfo(fileName).size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) return false;
  return GridFile::restore(*this, file.readAll());
}
