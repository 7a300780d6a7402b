"""The game's settings table, as the game writes it (`kokoro --settings-table` into
settings.json beside this file; a test keeps the two the same): the settings panels take each
setting's choices, range and default from it instead of a copy of their own."""
import json
import os

_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "settings.json")
with open(_FILE, encoding="utf-8") as f:
    SETTINGS = {s["key"]: s for s in json.load(f)["settings"]}


def setting(key):
    """One setting of the table; a key the game does not have stops the build, naming it."""
    if key not in SETTINGS:
        raise SystemExit("tools/scenes: the game has no setting '%s' (see %s)" % (key, _FILE))
    return SETTINGS[key]


def labels(key):
    """The words of a setting's choices, in their order."""
    return [c["label"] for c in setting(key).get("choices", [])]


def default_index(key):
    """Where the setting's default stands among its choices."""
    s = setting(key)
    return [c["value"] for c in s["choices"]].index(s["default"])


def number(key, value):
    """A value of the setting as its type writes it: a float setting's 1 is 1.0."""
    return float(value) if setting(key)["type"] == "float" else value
