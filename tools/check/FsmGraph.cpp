/*
 * Turns state machine definitions into DOT text and writes one file for each machine. WriteGraphs
 * finds the machines in machine files, scenes and prefabs, and MachineGraph builds the text for
 * each from its JSON alone. States that are named but not defined still get a node, drawn in red,
 * so a broken transition shows in the picture. The small helpers shorten values, escape text and
 * make names fit for files.
 */
#include "tools/check/FsmGraph.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <stdexcept>

#include "engine/core/Resources.h"
#include "tools/check/CheckJson.h"

namespace TolqTools {

using Tolq::Engine::Resources;

namespace {

// A DOT string's inside: quotes and backslashes escaped, line breaks as DOT's own.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // The added backslash goes in front of the character itself, so a"b becomes a\"b inside
        // the quotes.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

// A value in short form for a label: a variable hp becomes {hp}, a reference to Door becomes
// @Door, and anything else is its JSON text.
std::string Short(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (const Json* var = Member(v, "var"); var && var->is_string())
        return "{" + var->get<std::string>() + "}";
    if (const Json* ref = Member(v, "ref"); ref && ref->is_string())
        return "@" + ref->get<std::string>();
    std::string s = v.dump();
    // The cut text is 21 bytes and three dots, 24 in all, so it is never longer than a text that
    // was left whole.
    return s.size() > 24 ? s.substr(0, 21) + "..." : s;
}

// "ExSay SayId=2002": the action's type and its parameters.
std::string ActionLine(const Json& a) {
    std::string line = ConstString(a, "type").value_or("?");
    // Only an object's iterator has a key(); on an array the loop below would throw.
    if (!a.is_object()) return line;
    for (auto it = a.begin(); it != a.end(); ++it) {
        if (it.key() == "type" || it.key() == "comment") continue;
        line += " " + it.key() + "=" + Short(*it);
    }
    return line;
}

// Slashes become underscores too, so Scenes/Level/s1 gives Scenes_Level_s1 and no subfolder is
// needed. Different names can end up the same; WriteGraphs sorts that out with numbers.
std::string FileName(std::string s) {
    for (char& c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            c = '_';
    return s;
}

}  // namespace

// Builds the graph in order: header, start arrow, states with their edges, global transitions, and
// last the missing states.
std::string MachineGraph(const Json& def, const std::string& title) {
    std::string g = "digraph " + Quote(title) + " {\n";
    g +=
        "  label=" + Quote(title) + "; labelloc=t; rankdir=LR; fontname=\"WenQuanYi Micro Hei\";\n";
    g += "  node [shape=box, style=rounded, fontname=\"WenQuanYi Micro Hei\", fontsize=11];\n";
    g += "  edge [fontname=\"WenQuanYi Micro Hei\", fontsize=10];\n";
    const Json* states = Member(def, "states");
    // Collected before any edge is drawn, since a transition may lead to a state further down.
    std::set<std::string> names;
    std::string first;
    if (states && states->is_array())
        for (const Json& s : *states)
            if (auto n = ConstString(s, "name")) {
                names.insert(*n);
                if (first.empty()) first = *n;
            }
    // A set, so a missing state gets one red node however many transitions name it.
    std::set<std::string> missing;
    // `style` is put inside the attribute brackets after the label, so it has to be empty or begin
    // with a comma.
    auto edges = [&](const std::string& from, const Json* list, const char* style) {
        if (!list || !list->is_object()) return;
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (!it->is_string()) continue;
            const std::string to = it->get<std::string>();
            if (!names.contains(to)) missing.insert(to);
            g += "  " + Quote(from) + " -> " + Quote(to) + " [label=" + Quote(it.key()) +
                 (it.key() == "FINISHED" ? ", color=gray40" : "") + style + "];\n";
        }
    };
    // Without a startState the first named state is taken as the start.
    const std::string start = ConstString(def, "startState").value_or(first);
    if (!start.empty()) {
        g += "  \"(start)\" [shape=point, width=0.15];\n";
        g += "  \"(start)\" -> " + Quote(start) + ";\n";
        if (!names.contains(start)) missing.insert(start);
    }
    if (states && states->is_array())
        for (const Json& s : *states) {
            const std::string name = ConstString(s, "name").value_or("?");
            std::string label = name;
            if (const Json* actions = Member(s, "actions"); actions && actions->is_array())
                for (const Json& a : *actions) label += "\n" + ActionLine(a);
            g += "  " + Quote(name) + " [label=" + Quote(label) + "];\n";
            edges(name, Member(s, "transitions"), "");
        }
    if (const Json* global = Member(def, "globalTransitions"); global && !global->empty()) {
        g += "  \"(any state)\" [shape=plaintext];\n";
        edges("(any state)", global, ", style=dashed");
    }
    // Comes last because edges and the start arrow add to `missing` until here.
    for (const std::string& m : missing)
        g += "  " + Quote(m) + " [label=" + Quote(m + "\n(no such state)") +
             ", color=red, fontcolor=red, style=dashed];\n";
    return g + "}\n";
}

// Creates the folder if needed. A file that cannot be written ends the whole run with an
// exception, and files written before it stay.
std::vector<std::filesystem::path> WriteGraphs(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::vector<std::filesystem::path> written;
    auto write = [&](const std::string& name, const std::string& graph) {
        // Names are compared with those written in this run only: the second X.dot becomes
        // X-2.dot, the third X-3.dot, while a file from an earlier run is overwritten.
        std::filesystem::path file = dir / (FileName(name) + ".dot");
        // Two objects of one path: the second graph gets a number.
        for (int n = 2; std::find(written.begin(), written.end(), file) != written.end(); ++n)
            file = dir / (FileName(name) + "-" + std::to_string(n) + ".dot");
        // Binary keeps line ends as a single "\n" on Windows too.
        std::ofstream out(file, std::ios::binary);
        out << graph;
        // One test covers both a failed open and a failed write, as either leaves the stream in a
        // failed state.
        if (!out) throw std::runtime_error("cannot write " + file.string());
        written.push_back(file);
    };
    for (const std::string& path : Resources::List("", ".fsm.json"))
        if (auto j = ReadJson(path, ".fsm.json"))
            write(path,
                  MachineGraph(*j, path + ".fsm.json: " + ConstString(*j, "name").value_or("FSM")));
    for (const char* ext : {".scene.json", ".prefab.json"})
        for (const std::string& path : Resources::List("", ext)) {
            auto j = ReadJson(path, ext);
            if (!j) continue;
            for (const Json& root : RootObjects(*j))
                ForEachObject(root, "", [&](const Json& obj, const std::string& objPath) {
                    const Json* list = Member(obj, "components");
                    if (!list || !list->is_array()) return;
                    for (const Json& c : *list) {
                        const Json* fsm = Member(c, "fsm");
                        if (ConstString(c, "type") != "StateMachine" || !fsm || !fsm->is_object())
                            continue;
                        // The component's fsmName comes first, then the definition's own name,
                        // then "FSM".
                        const std::string machine =
                            ConstString(c, "fsmName")
                                .value_or(ConstString(*fsm, "name").value_or("FSM"));
                        write(path + "." + objPath + "." + machine,
                              MachineGraph(*fsm, path + ext + ": object '" + objPath +
                                                     "', machine '" + machine + "'"));
                    }
                });
        }
    std::sort(written.begin(), written.end());
    return written;
}

}  // namespace TolqTools
