#!/usr/bin/env python3
"""Writes the peer benchmark's project: a scene of the shape of one of Haulroad's levels, for the
general engine that scripts/bench.sh --peer compares against, run headless at a fixed 60 Hz.

    bench/peer/make_scene.py FOLDER

The shape, from our own level description (nothing copied from any other project):
  507 nodes, 81 scripts of which 7 work every frame (the countdown, the truck, the camera, four
  wheels), 246 collision shapes (the truck's, 30 trigger volumes and 215 solid walls and props) and
  one moving truck that drives up and down a road 6 m wide between walls at x = +-6.5.
The run ends itself after PEER_FRAMES frames (an environment variable, default 1: start-up to the
first frame) and prints `frame_us X` (wall time a frame over the frames after the first second).
"""
import os
import sys

NODES, SCRIPTS, WORKING, SHAPES = 507, 81, 7, 246
ROAD_LENGTH = 200.0

ROOT_GD = """extends Spatial
# The level's countdown (works every frame) and the run's end: quits after PEER_FRAMES frames.
var frames = 0
var limit = 1
var left = 270.0
var text = ""
var started = 0
func _ready():
	var n = OS.get_environment("PEER_FRAMES")
	if n != "":
		limit = int(n)
func _physics_process(delta):
	frames += 1
	if frames == 60:
		started = OS.get_ticks_usec()
	left = max(left - delta, 0.0)
	text = "%d:%02d" % [int(left) / 60, int(left) % 60]
	if frames >= limit:
		if frames > 60:
			print("frame_us %f" % (float(OS.get_ticks_usec() - started) / float(frames - 60)))
		get_tree().quit()
"""

TRUCK_GD = """extends KinematicBody
# Drives up and down the road: throttle held, turning back at either end.
var speed = 12.0
var direction = 1.0
var velocity = Vector3()
func _physics_process(delta):
	if translation.z > %(end)f:
		direction = -1.0
	elif translation.z < 5.0:
		direction = 1.0
	velocity = velocity.linear_interpolate(Vector3(0, 0, speed * direction), min(1.0, 2.0 * delta))
	velocity = move_and_slide(velocity, Vector3.UP)
""" % {"end": ROAD_LENGTH - 5.0}

WHEEL_GD = """extends Spatial
# Turns with the truck's speed.
onready var truck = get_parent()
func _physics_process(delta):
	rotate_x(truck.velocity.z * delta / 0.5)
"""

CAMERA_GD = """extends Camera
# Follows the truck from behind and above, easing towards its place.
onready var truck = get_node("../Truck")
func _physics_process(delta):
	var target = truck.translation + Vector3(0, 6, -10)
	translation = translation.linear_interpolate(target, min(1.0, 4.0 * delta))
	look_at(truck.translation, Vector3.UP)
"""

IDLE_GD = """extends Spatial
# Set up once (a stand, a trigger, a UI element); nothing to do each frame.
var armed = false
func _ready():
	armed = true
"""


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_scene.py FOLDER")
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "scripts"), exist_ok=True)
    scripts = {"root": ROOT_GD, "truck": TRUCK_GD, "wheel": WHEEL_GD, "camera": CAMERA_GD, "idle": IDLE_GD}
    for name, text in scripts.items():
        with open(os.path.join(folder, "scripts", name + ".gd"), "w") as f:
            f.write(text)
    with open(os.path.join(folder, "project.godot"), "w") as f:
        f.write('config_version=4\n\n[application]\nrun/main_scene="res://main.tscn"\n'
                '\n[physics]\ncommon/physics_fps=60\n')

    ids = {name: i + 1 for i, name in enumerate(scripts)}
    nodes, shapes = [], []  # node entries; shape sub-resources

    def node(name, kind, parent, script=None, transform=None, extra=()):
        lines = [f'[node name="{name}" type="{kind}"' + (f' parent="{parent}"' if parent is not None else "") + "]"]
        if transform:
            x, y, z = transform
            lines.append(f"transform = Transform( 1, 0, 0, 0, 1, 0, 0, 0, 1, {x}, {y}, {z} )")
        if script:
            lines.append(f"script = ExtResource( {ids[script]} )")
        lines.extend(extra)
        nodes.append("\n".join(lines))

    def shape(parent, extents, offset=(0, 0, 0)):
        shapes.append(extents)
        node(f"Shape{len(shapes)}", "CollisionShape", parent, transform=offset,
             extra=(f"shape = SubResource( {len(shapes)} )",))

    node("Level", "Spatial", None, script="root")
    # The truck: a kinematic body, its box, four wheels and the camera that follows it.
    node("Truck", "KinematicBody", ".", script="truck", transform=(0, 1, 5))
    shape("Truck", (1.2, 1.0, 3.0))
    for i, (x, z) in enumerate([(-1, 2), (1, 2), (-1, -2), (1, -2)]):
        node(f"Wheel{i}", "Spatial", "Truck", script="wheel", transform=(x, -0.5, z))
    node("Camera", "Camera", ".", script="camera", transform=(0, 6, -5))
    for group in ("Walls", "Props", "Triggers", "Ui"):
        node(group, "Spatial", ".")
    # Trigger volumes on the road and in the verge (stands, water, finish), each set up once.
    for i in range(30):
        name = f"Trigger{i}"
        node(name, "Area", "Triggers", script="idle", transform=(0 if i % 2 else 9, 0.5, 6.0 * i + 3))
        shape(f"Triggers/{name}", (2.0, 1.0, 2.0))
    # UI elements set up once.
    for i in range(SCRIPTS - 1 - 6 - 30):
        node(f"Element{i}", "Spatial", "Ui", script="idle")
    # Solid walls along both sides of the road, two segments a body; props beside them.
    solid = SHAPES - len(shapes)
    spare = NODES - len(nodes)  # nodes left for bodies and their shapes
    bodies = spare - solid
    doubled = solid - bodies  # bodies that hold two shapes
    for b in range(bodies):
        two = b < doubled
        group = "Walls" if two else "Props"
        name = f"{'Wall' if two else 'Prop'}{b}"
        side = -6.5 if b % 2 else 6.5
        z = (b // 2) * (ROAD_LENGTH / (doubled / 2)) if two else (b - doubled) * 1.5
        x = side if two else side * (1.5 + (b % 3))
        node(name, "StaticBody", group, transform=(x, 0.5, z))
        shape(f"{group}/{name}", (0.25, 1.0, 2.5), (0, 0, -1.25) if two else (0, 0, 0))
        if two:
            shape(f"{group}/{name}", (0.25, 1.0, 2.5), (0, 0, 1.25))

    assert len(nodes) == NODES, len(nodes)
    assert len(shapes) == SHAPES, len(shapes)
    with open(os.path.join(folder, "main.tscn"), "w") as f:
        f.write(f"[gd_scene load_steps={len(scripts) + len(shapes) + 1} format=2]\n\n")
        for name, i in ids.items():
            f.write(f'[ext_resource path="res://scripts/{name}.gd" type="Script" id={i}]\n')
        f.write("\n")
        for i, (x, y, z) in enumerate(shapes, 1):
            f.write(f'[sub_resource type="BoxShape" id={i}]\nextents = Vector3( {x}, {y}, {z} )\n\n')
        f.write("\n\n".join(nodes) + "\n")
    assert sum("script = " in n for n in nodes) == SCRIPTS
    assert sum(n.count("ExtResource( 1 )") + n.count("ExtResource( 2 )") + n.count("ExtResource( 3 )") +
               n.count("ExtResource( 4 )") for n in nodes) == WORKING


if __name__ == "__main__":
    main()
