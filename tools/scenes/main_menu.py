"""The title screen: a garden under a pink sky, the title and the Play button."""
from kit import *
from canvases import main_menu_extras, settings_entry

def house_ads():
    """The house ads: a card once the service is up, and a banner at the bottom centre."""
    return [obj("Ads", comps=[{"type": "sdk", "_androidGameId": "kokoro-house", "_iOsGameId": "kokoro-house"},
                              {"type": "Interstitial"}, {"type": "Banner"}]),
            obj("Music", comps=[{"type": "AudioSource", "clip": "SchoolDay", "loop": True, "volume": 0.6,
                                 "playOnAwake": True, "music": True}])]


def main_menu():
    objects = [
        obj("Sun", [0, 10, 0], [{"type": "Light", "intensity": 1.1, "shadowStrength": 0.6}], rot=[40, -30, 0]),
        obj("Sky", comps=[{"type": "RenderSettings", "skyTop": [0.95, 0.62, 0.72, 1],
                           "skyHorizon": [1.0, 0.88, 0.8, 1], "fog": False}]),
        obj("MainCamera", [0, 1.4, -4], [{"type": "Camera", "fieldOfView": 45, "clearFlags": 1},
                                          {"type": "AudioListener"}], rot=[5, 0, 0], tag="MainCamera"),
        solid("Ground", [0, -0.1, 4], [40, 0.2, 30], GRASS),
        tree("Tree", 3.2, 3, 1.2), tree("TreeB", -4.5, 6, 1.0),
        obj("DayManager", comps=[{"type": "DayManager", "_text": "@Canvas/Status:Text", "RivalsNames": ["Harumi"],
                                  "Test": True, "DayTest": 0}]),
        obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1280, 720]}], children=[
            text("Title", "Kokoro", 120, [1, 1, 1, 1], align=4, bold=True, anchor=([0, 0.5], [1, 0.5]),
                 pos=(0, 150), dims=(0, 150)),
            text("Tagline", "A school day, a rival, and a secret", 30, [0.4, 0.15, 0.3, 1], align=4,
                 anchor=([0, 0.5], [1, 0.5]), pos=(0, 60), dims=(0, 44)),
            button("Play", "Play", [0, -80], [320, 90], "@DayManager:DayManager", "RestartScene",
                   color=[1, 0.62, 0.76, 0.95], label_color=[0.25, 0.1, 0.2, 1]),
            ui("Status", [0.5, 0], [0.5, 0], [0, 30], [600, 40], [{"type": "Text", "text": "", "fontSize": 20,
                                                                    "alignment": 4}], active=False),
            settings_entry([0, -190]),
        ] + main_menu_extras()),
    ] + house_ads()
    return {"layers": LAYERS, "objects": objects}


