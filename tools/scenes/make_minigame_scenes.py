#!/usr/bin/env python3
# Writes the scenes of the Schulte table, memory and reaction minigames (four difficulties
# each, for ages 4 to 8) and the templates they use: the tile, the required sprite's frame and
# one picture template per picture. Run it again after changing a difficulty below.
import json, os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')
SUFFIXES = ['Easy', '', 'Hard', 'VeryHard']

# Pictures a child names at once, each with a shape of its own (never told apart by colour).
PICTURES = ['cat', 'dog', 'fish', 'bird', 'frog', 'rabbit', 'turtle', 'snail', 'bee', 'duck',
            'apple', 'banana', 'cherries', 'strawberry', 'ball', 'teddy', 'car', 'boat', 'rocket', 'sun']


def template_name(picture):
    return 'Picture' + ''.join(p.capitalize() for p in picture.split('_'))


def write(path, data):
    with open(path, 'w') as f:
        json.dump(data, f, indent=1)
        f.write('\n')


def templates():
    t = os.path.join(ROOT, 'templates')
    for p in PICTURES:
        name = template_name(p)
        write(os.path.join(t, name + '.json'), {'objects': [{
            'name': name,
            'components': [
                {'type': 'KitSprite', 'collection': 'pictures', 'sprite': p},
                {'type': 'BoxCollider'},
                {'type': 'Picture', 'sprites': [name]}]}]})
    write(os.path.join(t, 'TileBg.json'), {'objects': [{
        'name': 'TileBg',
        'components': [{'type': 'KitSprite', 'collection': 'pieces', 'sprite': 'tile_bg'}, {'type': 'BoxCollider'}]}]})
    write(os.path.join(t, 'ReqSpriteBg.json'), {'objects': [{
        'name': 'ReqSpriteBg',
        'components': [{'type': 'KitSprite', 'collection': 'pieces', 'sprite': 'sample_frame'}]}]})
    write(os.path.join(t, 'CardMemory.json'), {'objects': [{
        'name': 'CardMemory', 'components': [{'type': 'CardMemory'}]}]})


def game_object(key, game):
    return {'name': 'Game', 'position': [0, 0, -10], 'components': [
        {'type': 'Camera', 'orthographicSize': 1},
        {'type': 'AudioSource'},
        dict({'type': game['type'], 'instructions': 'STR_INSTR_' + key,
              'explanationGamePurpose': 'STR_PURPOSE_' + key, 'explanationTip': 'STR_TIP_' + key}, **game),
        {'type': 'GamePointer'},
        {'type': 'TouchScreen'}]}


def background(picture):
    return {'name': 'Background', 'components': [
        {'type': 'SceneBackground', 'texBackground': 'backgrounds/' + picture}]}


# Schulte table: 2x2 with 1-4 for the youngest up to the classic 5x5 with 1-25. The field is
# kept clear of the instruction bubble at the bottom and of the screen's top edge.
def schulte(level):
    n = level + 2
    numbers = [{'name': f'N{i}', 'position': [0, -3, 0], 'components': [
        {'type': 'KitSprite', 'collection': 'numbers', 'sprite': f'n{i}'}, {'type': 'BoxCollider'}]}
        for i in range(1, n * n + 1)]
    game = {'type': 'GameSchulteTable', 'columns': n, 'rows': n, 'fieldMaxWidth': 2.0, 'fieldMaxHeight': 1.5,
            'tableCenterPos': [0, 0.2, 0], 'templateTileBg': {'template': 'TileBg'},
            'spritesCorrectSequence': [o['name'] for o in numbers]}
    return {'objects': [game_object('SCHULTE_TABLE', game), background('bg_schulte_table')] + numbers}


# Memory: 4, 8, 12 and 16 cards; the grid stays square-ish so that the cards stay big.
MEMORY = [(4, 2), (8, 4), (12, 4), (16, 4)]


def memory(level):
    cards, columns = MEMORY[level]
    game = {'type': 'GameMemory', 'numCards': cards, 'numColumns': columns, 'fieldMaxWidth': 2.2,
            'fieldMaxHeight': 1.5, 'tableCenterPos': [0, 0.2, 0], 'audioFlipCard': 'flip_card',
            'audioWrongPair': 'wrong_pair',
            'templatesPictures': [{'template': template_name(p)} for p in PICTURES]}
    return {'objects': [game_object('MEMORY', game), background('bg_memory')]}


# Reaction: the youngest get a slow rhythm, few and very different pictures, a rare change of
# the required picture and a short round; the oldest the base rhythm and every picture.
REACTION = [
    dict(delaySecBtwSprites=2.2, scoreToWin=5, delaySecBtwReqSpriteSwitch=40, kinds=4),
    dict(delaySecBtwSprites=1.8, scoreToWin=7, delaySecBtwReqSpriteSwitch=30, kinds=8),
    dict(delaySecBtwSprites=1.4, scoreToWin=10, delaySecBtwReqSpriteSwitch=20, kinds=14),
    dict(delaySecBtwSprites=1.0, scoreToWin=12, delaySecBtwReqSpriteSwitch=20, kinds=20),
]
# Ordered so that every prefix holds pictures of clearly different shapes.
REACTION_ORDER = ['cat', 'apple', 'car', 'sun', 'fish', 'ball', 'rocket', 'duck', 'banana', 'turtle',
                  'boat', 'strawberry', 'rabbit', 'teddy', 'snail', 'bee', 'frog', 'cherries', 'dog', 'bird']


# The row of frame, picture and button sits low enough that the frame clears the timer under
# the exit button on a 4:3 screen, and narrow enough that the button clears the right edge.
REACTION_ROW_Y = 0.0


def reaction(level):
    r = REACTION[level]
    game = {'type': 'GameReaction', 'alertButton': 'AlertButton', 'templateReqSpriteBg': {'template': 'ReqSpriteBg'},
            'presentationPos': [0, REACTION_ROW_Y, 0], 'reqSpritePos': [-0.92, REACTION_ROW_Y, 0],
            'scoreToWin': r['scoreToWin'], 'delaySecBtwSprites': r['delaySecBtwSprites'],
            'delaySecBtwReqSpriteSwitch': r['delaySecBtwReqSpriteSwitch'],
            'sprites': [{'template': template_name(p)} for p in REACTION_ORDER[:r['kinds']]]}
    button = {'name': 'AlertButton', 'position': [0.95, REACTION_ROW_Y, 0], 'scale': [0.55, 0.55, 1], 'components': [
        {'type': 'KitSprite', 'collection': 'pieces', 'sprite': 'alert_button'}, {'type': 'BoxCollider'}]}
    return {'objects': [game_object('REACTION', game), background('bg_reaction'), button]}


# The game music: a player that keeps running from one minigame scene to the next and takes
# over from the menu music on the way in (and gives way to it on the way out).
def music():
    return {'name': 'GameMusic', 'components': [
        {'type': 'AudioSource', 'clip': 'music_game', 'loop': True, 'volume': 0.7},
        {'type': 'PersistentMusicPlayer'}]}


def main():
    templates()
    scenes = os.path.join(ROOT, 'scenes')
    os.makedirs(scenes, exist_ok=True)
    for base, make in [('SchulteTable', schulte), ('Memory', memory), ('Reaction', reaction)]:
        for level, suffix in enumerate(SUFFIXES):
            scene = make(level)
            scene['objects'].append(music())
            write(os.path.join(scenes, base + suffix + '.json'), scene)


if __name__ == '__main__':
    main()
