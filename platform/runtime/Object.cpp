/*
 * Reads and writes an object's fields by name at run time. Each accessor takes the class's table
 * from the virtual fieldTable(), finds the Field in it and calls the function stored there; a
 * class without a table answers as if the name were missing.
 */
#include "kestrune/platform/runtime/Object.h"

#include "kestrune/platform/runtime/Float.h"

namespace platform {

int32_t fieldToInt(double v) { return toInt(v); }
std::string fieldNumberText(double v) { return floatToString(v); }

const Field* FieldTable::find(std::string_view name) const {
    // The class's own table comes before its base's, so a derived field hides a base field of the
    // same name.
    for (const FieldTable* t = this; t; t = t->base_) {
        for (const Field& f : t->fields_) {
            if (f.name == name) return &f;
        }
    }
    return nullptr;
}

FieldKind Object::fieldKind(std::string_view name) const {
    const FieldTable* table = fieldTable();
    const Field* f = table ? table->find(name) : nullptr;
    return f ? f->kind : FieldKind::Missing;
}

std::optional<double> Object::getNumber(std::string_view name) const {
    const FieldTable* table = fieldTable();
    const Field* f = table ? table->find(name) : nullptr;
    if (!f || f->kind != FieldKind::Number) return std::nullopt;
    return f->get(*this);
}

std::optional<std::string> Object::getText(std::string_view name) const {
    const FieldTable* table = fieldTable();
    const Field* f = table ? table->find(name) : nullptr;
    // The text function decides, not the kind, so Number fields can be read as text too.
    if (!f || !f->text) return std::nullopt;
    return f->text(*this);
}

bool Object::setNumber(std::string_view name, double value) {
    const FieldTable* table = fieldTable();
    const Field* f = table ? table->find(name) : nullptr;
    if (!f || f->kind != FieldKind::Number || !f->set) return false;
    f->set(*this, value);
    return true;
}

}  // namespace platform
