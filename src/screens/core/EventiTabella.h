#pragma once

#include <QString>

#include <optional>

class TabellaDati;

/// Why a save was refused: shown to the operator as it stands. An empty text
/// means the screen has already told the operator (or asked and was told no).
struct Rifiuto {
    QString testo;
    QString titolo; ///< empty: the caption of the table's screen
};

/// What a screen hears from one of its tables, in the order things happen.
/// A before-event that answers false (or a refusal) stops the operation and
/// leaves the table as it was.
class EventiTabella {
public:
    virtual ~EventiTabella() = default;
    virtual bool BeforeEdit(TabellaDati*) { return true; }
    virtual void AfterEdit(TabellaDati*) {}
    virtual bool BeforeInsert(TabellaDati*) { return true; }
    /// The new row exists: fill its defaults here.
    virtual void NewRecord(TabellaDati*) {}
    virtual void AfterInsert(TabellaDati*) {}
    virtual std::optional<Rifiuto> BeforePost(TabellaDati*) { return std::nullopt; }
    /// A screen whose rules write the row themselves, with its related rows in
    /// one unit of work, answers whether they wrote it (false: refused, and the
    /// operator already told); the table then rereads instead of writing.
    /// No answer: the table writes the row.
    virtual std::optional<bool> ScriviRiga(TabellaDati*) { return std::nullopt; }
    virtual void AfterPost(TabellaDati*) {}
    virtual void AfterCancel(TabellaDati*) {}
    virtual bool BeforeDelete(TabellaDati*) { return true; }
    /// The same for a delete: whether the screen's rules deleted the row;
    /// no answer, the table deletes it.
    virtual std::optional<bool> CancellaRiga(TabellaDati*) { return std::nullopt; }
    virtual void AfterDelete(TabellaDati*) {}
};
