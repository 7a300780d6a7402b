"""Canvases every game scene shares, as prefabs that scenes instantiate with overrides."""
from kit import *

PREFABS = {}
