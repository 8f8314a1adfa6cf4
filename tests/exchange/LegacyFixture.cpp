#include "LegacyFixture.h"

#include "database/DayCount.h"
#include "database/SchemaCatalogue.h"
#include "frame/CodePage.h"
#include "frame/WallClock.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <stdexcept>

extern "C" {
#include <paradox.h>
}

namespace diurna::test {
namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The file names as an older installation had them: not always with the table's case.
QString paradoxFileName(const QString& table) {
    static const std::map<QString, QString> names{{s("betegadatok"), s("Betegadatok")},
                                                  {s("betegdozis"), s("Betegdozis")},
                                                  {s("Labor"), s("labor")}};
    const auto found = names.find(table);
    return found == names.end() ? table : found->second;
}

struct PxField {
    QByteArray name;
    char type;
    int length;
};

PxField paradoxField(const ColumnDef& column) {
    switch (column.type) {
    case ColumnType::Counter:
    case ColumnType::Integer:
        return {column.name, pxfLong, 4};
    case ColumnType::Short:
        return {column.name, pxfShort, 2};
    case ColumnType::YesNo:
        return {column.name, pxfLogical, 1};
    case ColumnType::DateTime:
        return {column.name, pxfTimestamp, 8};
    case ColumnType::Float:
        return {column.name, pxfNumber, 8};
    case ColumnType::Text:
        return {column.name, pxfAlpha, column.maxLength > 0 ? column.maxLength : 60};
    case ColumnType::Memo: // short memos stay in the record, long ones go to the .MB file
        return {column.name, pxfMemoBLOb, 20};
    }
    throw std::logic_error("unknown column type");
}

void writeTable(const QString& path, const TableDef& def, const std::vector<QVariantList>& rows) {
    pxdoc_t* doc = PX_new();
    const int count = int(def.columns.size());
    auto* fields = static_cast<pxfield_t*>(
        doc->malloc(doc, sizeof(pxfield_t) * size_t(count), const_cast<char*>("fields")));
    bool memo = false;
    for (int i = 0; i < count; ++i) {
        const PxField field = paradoxField(def.columns[size_t(i)]);
        fields[i].px_fname = PX_strdup(doc, field.name.constData());
        fields[i].px_ftype = field.type;
        fields[i].px_flen = field.length;
        fields[i].px_fdc = 0;
        memo = memo || field.type == pxfMemoBLOb;
    }
    const QByteArray file = QFile::encodeName(path);
    if (PX_create_file(doc, fields, count, file.constData(), pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error("cannot create " + path.toStdString());
    if (memo) {
        const QByteArray blob = QFile::encodeName(path.left(path.size() - 3) + s(".mb"));
        if (PX_set_blob_file(doc, blob.constData()) < 0)
            throw std::runtime_error("cannot create the memo file of " + path.toStdString());
    }
    for (const QVariantList& row : rows) {
        std::vector<pxval_t*> values(size_t(count), nullptr);
        std::vector<QByteArray> texts(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const QVariant& value = row[i];
            const char type = fields[i].px_ftype;
            if (type == pxfTimestamp && !value.isNull() && value.toDouble() < 3e6) {
                // pxlib's own conversion of a calendar date, so the reader is checked against it.
                const QDateTime at = fromDayCount(value.toDouble());
                values[size_t(i)] =
                    PX_make_timestamp(doc, at.date().year(), at.date().month(), at.date().day(),
                                      at.time().hour(), at.time().minute(), at.time().second());
                continue;
            }
            auto* made = static_cast<pxval_t*>(
                doc->malloc(doc, sizeof(pxval_t), const_cast<char*>("value")));
            made->type = type;
            made->isnull = value.isNull() ? 1 : 0;
            if (!value.isNull()) {
                switch (type) {
                case pxfLong:
                case pxfShort:
                case pxfLogical:
                    made->value.lval = value.toLongLong();
                    break;
                case pxfTimestamp: // a value beyond any calendar, kept as it is
                    made->value.dval = value.toDouble() * 86400000.0;
                    break;
                case pxfNumber:
                    made->value.dval = value.toDouble();
                    break;
                default: {
                    texts[size_t(i)] = *encodeCodePage(value.toString(), "CP1250");
                    made->value.str.val = texts[size_t(i)].data();
                    made->value.str.len = int(texts[size_t(i)].size());
                }
                }
            }
            values[size_t(i)] = made;
        }
        if (PX_insert_record(doc, values.data()) < 0)
            throw std::runtime_error("cannot write a record of " + path.toStdString());
        for (pxval_t* value : values)
            doc->free(doc, value);
    }
    PX_close(doc);
    PX_delete(doc);
    // The tables of a Hungarian installation carry its Windows code page.
    QFile written(path);
    if (!written.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot reopen " + path.toStdString());
    const QByteArray head = written.read(0x6C);
    if (head.size() == 0x6C && uchar(head[0x39]) >= 5) {
        written.seek(0x6A);
        written.write(QByteArray("\xE2\x04", 2)); // 1250
    }
}

} // namespace

QDateTime legacyMeasurementTime() {
    return wallClock(QDate(2024, 3, 31), QTime(2, 30));
}

LegacySourceBuilder::LegacySourceBuilder() {
    auto opened = TDMVesp::open(home_.home(), ProgramSettings{});
    if (!opened)
        throw std::runtime_error(opened.error().toStdString());
    db_ = std::move(*opened);
}

Row LegacySourceBuilder::post(const char* table, const ColumnValues& values) {
    Row row = db_->append(QString::fromLatin1(table));
    for (const auto& [column, value] : values)
        row.setValue(column, value);
    db_->post(row);
    return row;
}

RichPhysician LegacySourceBuilder::addRichPhysician(const QString& family) {
    RichPhysician built;
    built.vizsOrvAz = post("VizsOrv", {{s("VezetekNev"), family},
                                       {s("KeresztNev"), s("Árpád")},
                                       {s("Pecsetszam"), s("51234")},
                                       {s("Intezet"), s("Szent Győző Kórház")},
                                       {s("IranySzam"), s("1121")},
                                       {s("Varos"), s("Budapest")},
                                       {s("Email"), s("szoke@example.hu")},
                                       {s("Megjegyzes"), s("Hétfőn és csütörtökön rendel.")}})
                          .key();
    built.merTervAz = post("Period", {{s("OrvAz"), built.vizsOrvAz},
                                      {s("PerNev"), s("Standard")},
                                      {s("Megjegy"), s("24 óra")},
                                      {s("AktInter"), 15},
                                      {s("PaszInter"), 30},
                                      {s("SpecInter"), 0},
                                      {s("VisIdo"), 24}})
                          .key();
    post("Period", {{s("OrvAz"), built.vizsOrvAz}, {s("PerNev"), s("Hosszú")}, {s("VisIdo"), 48}});
    post("OrvBeallit", {{s("OrvAz"), built.vizsOrvAz},
                        {s("SysAkt"), 140},
                        {s("DiaAkt"), 90},
                        {s("SysPasz"), 125},
                        {s("DiaPasz"), 75},
                        {s("PP"), 60},
                        {s("MAP"), true},
                        {s("Mean"), false},
                        {s("Megjegy"), true}});
    built.firstPatient =
        post("Beteg",
             {{s("VizsOrvAz"), built.vizsOrvAz},
              {s("VezetekNev"), s("Őri")},
              {s("KeresztNev"), s("Ödön")},
              {s("Tajszam"), s("123456788")},
              {s("Szuldat"), wallClock(QDate(1950, 3, 15))},
              {s("Kor"), 74},
              {s("Neme"), true},
              {s("Magassag"), s("172")},
              {s("Felkarkorfogat"), 31},
              {s("Diagnozis"), s("Essentialis hypertonia, évek óta kezelt; ") + QString(200, u'ű')},
              {s("Celnyomas"), 180},
              {s("Mandzsetta"), 1},
              {s("Hibaismetles"), true},
              {s("F_Hatarertek"), 190},
              {s("F_Vizsgalat"), true}})
            .key();
    post("betegadatok", {{s("BetegAzon"), built.firstPatient},
                         {s("Infarctus"), true},
                         {s("Dohanyzas"), 2},
                         {s("Race_egyeb"), s("ismeretlen")},
                         {s("BalkamrahypECHO"), true}});
    post("MerTerv", {{s("BetegAz"), built.firstPatient},
                     {s("AktKez"), wallClock(QDate(1899, 12, 30), QTime(7, 0))},
                     {s("PaszKez"), wallClock(QDate(1899, 12, 30), QTime(23, 0))},
                     {s("VizsSzam"), 2}});
    for (int i = 0; i < 2; ++i)
        post("Labor", {{s("BetegAz"), built.firstPatient},
                       {s("Labor_datum"), wallClock(QDate(2024, 1, 10 + i))},
                       {s("Koleszterin"), 5.2 + i},
                       {s("Koleszterin_mertegys"), s("mmol/l")},
                       {s("Kreatinin_mertegys"), s("µmol/l")}});
    for (int i = 0; i < 3; ++i)
        post("rendintvernyomas", {{s("BetegAzon"), built.firstPatient},
                                  {s("MeresDatuma"), wallClock(QDate(2024, 2, 1))},
                                  {s("MeresIdeje"), wallClock(QDate(1899, 12, 30), QTime(9, i))},
                                  {s("Systole"), 150 + i},
                                  {s("Diastole"), 95},
                                  {s("Pulzus"), 70}});
    for (int exam = 1; exam <= 2; ++exam) {
        const int vizsAz = post("Vizsgalat", {{s("VizsOrvAz"), built.vizsOrvAz},
                                              {s("BetegAz"), built.firstPatient},
                                              {s("MuszTipus"), s("D")},
                                              {s("VizsNev"), exam},
                                              {s("VizsTipus"), s("F")},
                                              {s("MerTervAz"), built.merTervAz},
                                              {s("StartIdo"), legacyMeasurementTime()},
                                              {s("LastMerSzam"), 4}})
                               .key();
        if (exam == 1)
            built.firstExam = vizsAz;
        for (int m = 0; m < 4; ++m)
            post("MerErtek", {{s("VizsAz"), vizsAz},
                              {s("MeresSzam"), m + 1},
                              {s("MeresIdo"), legacyMeasurementTime().addSecs(1800 * m)},
                              {s("Systole"), 120 + m},
                              {s("Diastole"), 80},
                              {s("MAP"), 93},
                              {s("Pulzus"), 66},
                              {s("Zajos"), m == 1 ? 3 : 0},
                              {s("Ebren"), m < 2},
                              {s("Normal"), true},
                              {s("Ervenyes"), m != 3},
                              {s("Esemeny"), m == 2 ? 2 : 0},
                              {s("Megjegyzes"), m == 0 ? s("Lépcsőzés") : QString()}});
        post("Napszak",
             {{s("VizsAz"), vizsAz}, {s("MeresIdo"), legacyMeasurementTime()}, {s("Esemeny"), 4}});
        post("Napszak", {{s("VizsAz"), vizsAz},
                         {s("MeresIdo"), legacyMeasurementTime().addSecs(4 * 3600)},
                         {s("Esemeny"), 5}});
        post("VizsDay", {{s("VizsAz"), vizsAz},
                         {s("MerTervNev"), s("Standard, 24 óra")},
                         {s("AktInter"), 15},
                         {s("PaszInter"), 30},
                         {s("VisIdo"), 24}});
    }
    built.secondPatient = post("Beteg", {{s("VizsOrvAz"), built.vizsOrvAz},
                                         {s("VezetekNev"), s("Üveges")},
                                         {s("KeresztNev"), s("Ilona")},
                                         {s("Tajszam"), s("111111110")}})
                              .key();
    return built;
}

int LegacySourceBuilder::addPlainPhysician(const QString& family, int patients) {
    const int key =
        post("VizsOrv", {{s("VezetekNev"), family}, {s("KeresztNev"), s("Béla")}}).key();
    TransactionScope scope(*db_);
    for (int i = 0; i < patients; ++i)
        post("Beteg", {{s("VizsOrvAz"), key},
                       {s("VezetekNev"), s("Beteg %1").arg(i + 1)},
                       {s("KeresztNev"), s("Teszt")}});
    scope.commit();
    return key;
}

void LegacySourceBuilder::addParadoxOnlyRow(const QString& table, const ColumnValues& values) {
    paradoxOnly_[table].push_back(values);
}

void LegacySourceBuilder::writeParadox(const QString& folder) const {
    QDir().mkpath(folder);
    for (const char* name : {"VizsOrv", "Period", "OrvBeallit", "Beteg", "betegadatok", "MerTerv",
                             "Labor", "rendintvernyomas", "Vizsgalat", "MerErtek", "Napszak",
                             "VizsDay", "betegdozis", "gyogyszer"}) {
        const TableDef& def = tableDef(QString::fromLatin1(name));
        std::vector<QVariantList> rows;
        for (const Row& row : db_->select(def.qName())) {
            QVariantList values;
            for (const ColumnDef& column : def.columns)
                values << row.value(column.qName());
            rows.push_back(values);
        }
        const auto extra = paradoxOnly_.find(def.qName());
        if (extra != paradoxOnly_.end()) {
            for (const ColumnValues& added : extra->second) {
                QVariantList values;
                for (const ColumnDef& column : def.columns) {
                    QVariant value;
                    for (const auto& [key, given] : added) {
                        if (key.compare(column.qName(), Qt::CaseInsensitive) == 0)
                            value = given.metaType().id() == QMetaType::QDateTime
                                        ? QVariant(toDayCount(given.toDateTime()))
                                        : given;
                    }
                    values << value;
                }
                rows.push_back(values);
            }
        }
        writeTable(QDir(folder).filePath(paradoxFileName(def.qName()) + s(".db")), def, rows);
    }
}

} // namespace diurna::test
