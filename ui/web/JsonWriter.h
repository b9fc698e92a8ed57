#pragma once

#include <string>
#include <string_view>
#include <vector>

// JSON as the site's files write it, for a reader as much as for a parser:
// the outer object's members, and the members of the containers in it, one a
// line; anything deeper on its container's line, parted by ", ".
namespace quindor::web::site {

// A JSON string, quotes included. Control characters are escaped; text that
// is no UTF-8 is refused with std::invalid_argument, as no reader could take it.
std::string JsonString(std::string_view text);

// Writes one JSON value, a container at a time. Misuse (a member without a
// key, a key outside an object, an end with nothing open, the text taken
// while a container is open) throws std::logic_error.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& BeginArray();
    JsonWriter& End();
    // The name of the next member of the object open now.
    JsonWriter& Key(std::string_view name);
    JsonWriter& String(std::string_view text);
    // The shortest form that reads back the same: 603, 10.666666666666666;
    // JSON has no infinity and no NaN: they throw std::invalid_argument.
    JsonWriter& Number(double value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    // The value written, with a line break at its end.
    std::string Text() const;

private:
    struct Open {
        char close = 0;
        bool empty = true;
    };
    // Parts a member from the one before it, on a line of its own where the
    // container keeps its members so.
    void Separate();
    void BeforeValue();
    void Begin(char open, char close);
    // Whether the container open now gives each member a line.
    bool BreaksLines() const;
    // The indent of a line at this depth of containers.
    std::string LineAt(std::size_t depth) const;

    std::string json_;
    std::vector<Open> open_;
    bool keyed_ = false;  // a key was written and its value is next
};

}  // namespace quindor::web::site
