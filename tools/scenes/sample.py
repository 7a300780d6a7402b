"""The runner's sample: a walker, a spinning top and a blinking lamp, for the runner's own tests."""
from kit import obj


def sample():
    return {"layers": ["Default", "Player"], "objects": [
        obj("Player", [0, 0, 0], [{"type": "Walker", "speed": 3}], tag="Player", layer="Player"),
        obj("Props", children=[
            obj("Top", [2, 0.5, 2], [{"type": "Spinner", "degreesPerSecond": 45}]),
            obj("Lamp", [-2, 2, 0]),
        ]),
        obj("Clock", comps=[{"type": "Blinker", "_target": "@Props/Lamp", "period": 0.5}]),
    ]}
