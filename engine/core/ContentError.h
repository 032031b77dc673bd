#pragma once
// The one error type for broken content: a scene, prefab, state machine, clip, table, save,
// tuning asset, atlas or script that an author or a player's device got wrong. It names the file,
// the object inside it and the field, so the message says where to look; loaders of each kind
// derive their own type from it (SceneDataError, AnimDataError, TQTableError, UserDataError,
// ScriptError) and callers that only report content problems catch this one.
#include <stdexcept>
#include <string>

namespace Tolq::Engine {

struct ContentPlace {
    std::string file;        // resource or file path
    std::string objectPath;  // the object inside the file ("Root/Door", "record 3"), if any
    std::string field;       // the field being read ("sprite", "Levels[2].ID"), if any
};

class ContentError : public std::runtime_error {
public:
    // what(): "file: object 'path', field 'name': message", leaving out the parts that are empty.
    ContentError(ContentPlace place, std::string message);
    // The same place, worded by the loader (a table's line and column, a script's line number).
    ContentError(ContentPlace place, std::string message, const std::string& text);

    const std::string& File() const { return place_.file; }
    const std::string& ObjectPath() const { return place_.objectPath; }
    const std::string& Field() const { return place_.field; }
    // What is wrong, without the place.
    const std::string& Message() const { return message_; }

    static std::string Describe(const ContentPlace& place, const std::string& message);

private:
    ContentPlace place_;
    std::string message_;
};

}  // namespace Tolq::Engine
