#!/usr/bin/env python3
"""Writes the music player's sample folder (assets/music): three short MP3 tunes made here from
sine tones, one WAV file (which the player does not list) and one file that is not an MP3 at all.
Needs libmp3lame.so.0 (Debian libmp3lame0). The files are made by the game's developers and carry
no licence of anyone else."""
import ctypes, math, os, struct, sys, wave

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'music')
os.makedirs(out, exist_ok=True)
lame = ctypes.CDLL('libmp3lame.so.0')
lame.lame_init.restype = ctypes.c_void_p
RATE = 22050

def tune(notes, seconds_each):
    pcm = []
    for f in notes:
        n = int(RATE * seconds_each)
        for i in range(n):
            env = min(1.0, i / 400, (n - i) / 400)
            pcm.append(int(9000 * env * math.sin(2 * math.pi * f * i / RATE)))
    return pcm

def write_mp3(path, pcm):
    g = ctypes.c_void_p(lame.lame_init())
    lame.lame_set_num_channels(g, 1)
    lame.lame_set_in_samplerate(g, RATE)
    lame.lame_set_brate(g, 32)
    lame.lame_set_mode(g, 3)  # mono
    lame.lame_init_params(g)
    buf = (ctypes.c_short * len(pcm))(*pcm)
    size = int(1.25 * len(pcm) + 7200)
    mp3 = (ctypes.c_ubyte * size)()
    n = lame.lame_encode_buffer(g, buf, buf, len(pcm), mp3, size)
    tail = (ctypes.c_ubyte * 7200)()
    m = lame.lame_encode_flush(g, tail, 7200)
    lame.lame_close(g)
    with open(path, 'wb') as f:
        f.write(bytes(mp3[:n]) + bytes(tail[:m]))

write_mp3(os.path.join(out, 'Garage Groove.mp3'), tune([262, 330, 392, 523], 0.5))
write_mp3(os.path.join(out, 'Night Drive.mp3'), tune([220, 262, 330, 262], 0.5))
write_mp3(os.path.join(out, 'Drift King.mp3'), tune([392, 440, 494, 587], 0.5))
with wave.open(os.path.join(out, 'Horn.wav'), 'wb') as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(RATE)
    w.writeframes(b''.join(struct.pack('<h', s) for s in tune([440], 0.5)))
with open(os.path.join(out, 'Broken.mp3'), 'w') as f:
    f.write('This file has an .mp3 name but holds no sound.\n' * 40)
