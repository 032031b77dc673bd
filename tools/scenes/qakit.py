"""What every generated QA script checks besides its own steps."""


def with_fit_checks(lines):
    """Wherever texts are awaited, every label on the UI canvas must show its whole text too, so
    a line too long for its box fails the level's script in the language that has it."""
    awaited = [line.startswith("expect-text TQUICanvas/") for line in lines] + [False]
    out = []
    for i, line in enumerate(lines):
        out.append(line)
        if awaited[i] and not awaited[i + 1]:
            out.append("expect-fit TQUICanvas")
    return out
