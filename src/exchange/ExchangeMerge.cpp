#include "exchange/ExchangeMerge.h"

#include "database/DataModule.h"
#include "database/SchemaCatalogue.h"
#include "examinations/PeriodTimes.h"
#include "exchange/ExchangeLayout.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace diurna {

namespace layout = exchange_layout;

namespace {

QString name(const char* column) {
    return QString::fromLatin1(column);
}

class ExchangeMerge {
  public:
    ExchangeMerge(TDMVesp& db, const ExchangeCodePage& codePage, const ImportProgress& progress)
        : db_(db), codePage_(codePage), progress_(progress) {}

    ImportedExamination run(const ExchangeContent& content) {
        ImportedExamination imported;
        imported.vizsOrvAz = physician(content.physician);
        advance();
        imported.betegAz = patient(content.patient, imported.vizsOrvAz);
        imported.vizsAz = examination(content.examination, imported.vizsOrvAz, imported.betegAz);
        imported.vizsNev = valueOf(content.examination, u"VizsNev").toInt();
        countAtLeastTo(imported.betegAz, imported.vizsNev);
        advance();
        riskFactors(content.riskFactors, imported.betegAz);
        advance();
        laboratory(content.laboratory, imported.betegAz);
        advance();
        mergeSlots(layout::officeReadings(), content.officeReadings,
                   {"BetegAzon", imported.betegAz, "MeresDatuma", "MeresIdeje"}, {"BetegAzon"});
        advance();
        protocol(content.protocol, imported.vizsAz);
        advance();
        for (const ColumnValues& slot : content.dayPeriods)
            dayPeriod(slot, imported.vizsAz);
        advance();
        physicianSettings(content.physicianSettings, imported.vizsOrvAz);
        advance();
        mergeSlots(layout::measurements(), content.measurements,
                   {"VizsAz", imported.vizsAz, "MeresIdo", "MeresSzam"}, {"MerErtAz", "VizsAz"});
        advance();
        for (const ColumnValues& slot : content.medication)
            medication(slot, imported.betegAz);
        select(imported.vizsOrvAz, imported.betegAz);
        advance();
        return imported;
    }

  private:
    int physician(const ColumnValues& values) {
        Row row = locateByPrefix(u"VizsOrv", {{name("VezetekNev"), valueOf(values, u"VezetekNev")},
                                              {name("Pecsetszam"), valueOf(values, u"Pecsetszam")}})
                      .value_or(db_.append(u"VizsOrv"));
        assign(row, layout::physician(), values, {"VizsOrvAz"});
        db_.post(row);
        return row.key();
    }

    int patient(const ColumnValues& values, int vizsOrvAz) {
        Row row = locateByPrefix(u"Beteg", {{name("VezetekNev"), valueOf(values, u"VezetekNev")},
                                            {name("Tajszam"), valueOf(values, u"Tajszam")}})
                      .value_or(db_.append(u"Beteg"));
        assign(row, layout::patient(), values, {"BetegAz", "VizsOrvAz"});
        row.setInteger(u"VizsOrvAz", vizsOrvAz);
        db_.post(row);
        return row.key();
    }

    int examination(const ColumnValues& values, int vizsOrvAz, int betegAz) {
        Row row =
            locateOrAppend(u"Vizsgalat", {{name("BetegAz"), betegAz},
                                          {name("VizsOrvAz"), vizsOrvAz},
                                          {name("FelProgIdo"), valueOf(values, u"FelProgIdo")}});
        assign(row, layout::examination(), values, {"VizsAz", "VizsOrvAz", "BetegAz"});
        row.setInteger(u"VizsOrvAz", vizsOrvAz);
        row.setInteger(u"BetegAz", betegAz);
        db_.post(row);
        return row.key();
    }

    // The imported examination keeps the sender's number. The patient's count of examinations
    // is raised to it, so that an examination programmed here later gets a number of its own
    // instead of repeating the imported one.
    void countAtLeastTo(int betegAz, int vizsNev) {
        if (periodTimesOf(db_, betegAz).lastNumber >= vizsNev)
            return;
        Row times = *db_.locateKey(u"MerTerv", betegAz);
        times.setInteger(u"VizsSzam", vizsNev);
        db_.post(times);
    }

    // Also an all-zero block: the local factors are then cleared.
    void riskFactors(const ColumnValues& values, int betegAz) {
        Row row = locateOrAppend(u"betegadatok", {{name("BetegAzon"), betegAz}});
        assign(row, layout::riskFactors(), values, {"JellemzoAzon", "BetegAzon"});
        row.setInteger(u"BetegAzon", betegAz);
        db_.post(row);
    }

    // Also an all-zero block: it arrives as a result dated at the day count origin.
    void laboratory(const ColumnValues& values, int betegAz) {
        Row row =
            locateOrAppend(u"Labor", {{name("BetegAz"), betegAz},
                                      {name("Labor_datum"), valueOf(values, u"Labor_datum")}});
        assign(row, layout::laboratory(), values, {"BetegAz"});
        row.setInteger(u"BetegAz", betegAz);
        db_.post(row);
    }

    void protocol(const ColumnValues& values, int vizsAz) {
        Row row = locateOrAppend(u"VizsDay", {{name("VizsAz"), vizsAz}});
        assign(row, layout::protocol(), values, {"VizsAz"});
        row.setInteger(u"VizsAz", vizsAz);
        db_.post(row);
    }

    // Every slot, an all-zero one too; a repeated slot finds the row its first copy made.
    void dayPeriod(const ColumnValues& values, int vizsAz) {
        Row row = locateOrAppend(u"Napszak", {{name("VizsAz"), vizsAz},
                                              {name("MeresIdo"), valueOf(values, u"MeresIdo")},
                                              {name("Esemeny"), valueOf(values, u"Esemeny")}});
        assign(row, layout::dayPeriods(), values, {"VizsAz"});
        row.setInteger(u"VizsAz", vizsAz);
        db_.post(row);
    }

    // The receiver's own settings for this physician are replaced.
    void physicianSettings(const ColumnValues& values, int orvAz) {
        Row row = locateOrAppend(u"OrvBeallit", {{name("OrvAz"), orvAz}});
        assign(row, layout::physicianSettings(), values, {"OrvAz"});
        row.setInteger(u"OrvAz", orvAz);
        db_.post(row);
    }

    // Slots of office readings and measurements: a slot is matched by its owner (the local
    // patient or examination) and two further columns. Found rows are updated; a slot that finds
    // none is appended when it is used (its owner key is set) and skipped when not. The owner's
    // stored rows are read once, in key order, so that the first of equal rows is the one found.
    struct SlotMatch {
        const char* owner;
        int ownerKey;
        const char* first;
        const char* second;
    };

    void mergeSlots(const RecordBlock& block, const std::vector<ColumnValues>& filled,
                    const SlotMatch& match, std::initializer_list<const char*> skipped) {
        const QString table = QString::fromLatin1(block.table);
        using Key = std::pair<double, double>;
        std::map<Key, Row> stored;
        const auto keyOf = [&match](const auto& read) {
            return Key{read(name(match.first)).toDouble(), read(name(match.second)).toDouble()};
        };
        for (const Row& row : db_.select(table, {{name(match.owner), match.ownerKey}})) {
            if (!row.isNull(name(match.first)) && !row.isNull(name(match.second)))
                stored.emplace(keyOf([&row](const QString& c) { return row.value(c); }), row);
        }
        for (const ColumnValues& values : filled) {
            const Key key = keyOf([&values](const QString& c) { return valueOf(values, c); });
            auto found = stored.find(key);
            const bool used = valueOf(values, name(match.owner)).toInt() != 0;
            if (found == stored.end() && !used)
                continue;
            Row row = found != stored.end() ? found->second : db_.append(table);
            assign(row, block, values, skipped);
            row.setInteger(name(match.owner), match.ownerKey);
            db_.post(row);
            stored.insert_or_assign(key, row);
        }
    }

    // A drug is known by the sender's key and its name, so one the receiver keeps under another
    // key is added again. Before a drug is added, the patient's own medication is asked: a drug
    // of that name there (one an earlier import of the same file added) is taken, so importing a
    // file again does not list the patient's drugs twice.
    void medication(const ColumnValues& values, int betegAz) {
        const QString drugName = valueOf(values, u"Gyogysznev").toString();
        if (drugName.isEmpty())
            return;
        std::optional<Row> drug =
            locateByPrefix(u"gyogyszer", {{name("Gyogysznev"), drugName}},
                           {{name("GyogyszAzon"), valueOf(values, u"GyogyszAzon")}});
        if (!drug)
            drug = patientsDrug(betegAz, drugName);
        if (!drug) {
            drug = db_.append(u"gyogyszer");
            drug->setText(u"Gyogysznev", drugName);
            db_.post(*drug);
        }
        const int gyogyszAzon = drug->key();
        Row dose = locateOrAppend(u"betegdozis",
                                  {{name("GyogyszAzon"), gyogyszAzon}, {name("BetegAz"), betegAz}});
        dose.setInteger(u"BetegAz", betegAz);
        dose.setInteger(u"GyogyszAzon", gyogyszAzon);
        for (const char* column : {"Dozis", "Hanyszor"})
            set(dose, *layout::medication().field(column), valueOf(values, name(column)));
        db_.post(dose);
    }

    std::optional<Row> patientsDrug(int betegAz, const QString& drugName) {
        for (const Row& taken : db_.medication(betegAz)) {
            if (taken.text(u"Gyogysznev").startsWith(drugName, Qt::CaseInsensitive))
                return db_.locateKey(u"gyogyszer", taken.value(u"GyogyszAzon"));
        }
        return std::nullopt;
    }

    // Stored straight into the selection row: posting it through the data module would announce
    // a new physician first, and that clears the patient.
    void select(int vizsOrvAz, int betegAz) {
        const ColumnValues workstation{{name("Munkahely"), db_.workstation()}};
        Row row = locateOrAppend(u"Temp", workstation);
        row.setText(u"Munkahely", db_.workstation());
        row.setInteger(u"VizsOrvAz", vizsOrvAz);
        row.setInteger(u"BetegAz", betegAz);
        db_.post(row);
        SelectionEvents* events = &db_.events();
        db_.transactions().afterCommit([events] { emit events->patientChanged(); });
    }

    Row locateOrAppend(QStringView table, const ColumnValues& match) {
        return db_.locate(table, match).value_or(db_.append(table));
    }

    // The first row, in key order, whose `prefixes` columns begin with the given texts (without
    // regard to case) and whose `exact` columns hold the given values.
    std::optional<Row> locateByPrefix(QStringView table, const ColumnValues& prefixes,
                                      const ColumnValues& exact = {}) {
        const TableDef& def = tableDef(table);
        QStringList columns{def.keyName()};
        for (const auto& prefix : prefixes)
            columns << prefix.first;
        QStringList conditions;
        ColumnValues params;
        for (const auto& [column, value] : exact) {
            const QString parameter = QStringLiteral("p%1").arg(params.size());
            conditions << QStringLiteral("%1 = :%2").arg(column, parameter);
            params.emplace_back(parameter, value);
        }
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u", "), def.qName());
        if (!conditions.isEmpty())
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY ") + def.keyName();
        for (const Row& candidate : db_.query(sql, params)) {
            const bool matches =
                std::all_of(prefixes.begin(), prefixes.end(), [&candidate](const auto& prefix) {
                    return candidate.text(prefix.first)
                        .startsWith(prefix.second.toString(), Qt::CaseInsensitive);
                });
            if (matches)
                return db_.locateKey(table, candidate.value(def.keyName()));
        }
        return std::nullopt;
    }

    void assign(Row& row, const RecordBlock& block, const ColumnValues& values,
                std::initializer_list<const char*> skipped) {
        for (const RecordField& field : block.fields) {
            const bool skip = std::any_of(skipped.begin(), skipped.end(), [&field](const char* c) {
                return qstrcmp(c, field.column) == 0;
            });
            if (!skip && row.has(field.name()))
                set(row, field, valueOf(values, field.name()));
        }
    }

    void set(Row& row, const RecordField& field, const QVariant& value) {
        const QString column = field.name();
        if (field.kind == FieldKind::Text && !row.isNew() &&
            codePage_.encode(row.text(column), field.width) ==
                codePage_.encode(value.toString(), field.width))
            return;
        row.setValue(column, value);
    }

    void advance() {
        ++step_;
        if (progress_)
            progress_(step_, kImportSteps);
    }

    TDMVesp& db_;
    const ExchangeCodePage& codePage_;
    const ImportProgress& progress_;
    int step_ = 0;
};

} // namespace

ImportedExamination mergeExchangeContent(TDMVesp& db, const ExchangeContent& content,
                                         const ExchangeCodePage& codePage,
                                         const ImportProgress& progress) {
    return ExchangeMerge(db, codePage, progress).run(content);
}

} // namespace diurna
