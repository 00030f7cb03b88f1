#!/usr/bin/env python3
# Writes the scenes of the seven minigames (four difficulties each, for ages 4 to 8) and the
# templates they use: the tile, the required sprite's frame, one picture template per picture,
# the memory card and the two highlights. Pictures come from the picture templates
# (PictureCat, ...) or are objects of the scene. Run it again after changing a difficulty below.
import json, os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')
SUFFIXES = ['Easy', '', 'Hard', 'VeryHard']
# Sizes of the pieces that the drag games place by hand (world units; the camera shows 2 high).
PICTURE_SIZE = 0.3  # 48 reference units at the authored size: a child's finger needs 44
BUCKET_SCALE = 0.42  # buckets are 1.2 x 1 at scale 1; outlines and slots 1 x 1
Z_BUCKETS, Z_SPRITES = 0.0, -0.5

# Pictures a child names at once, each with a shape of its own (never told apart by colour).
PICTURES = ['cat', 'dog', 'fish', 'bird', 'frog', 'rabbit', 'turtle', 'snail', 'bee', 'duck',
            'apple', 'banana', 'cherries', 'strawberry', 'ball', 'teddy', 'car', 'boat', 'rocket', 'sun']


def template_name(picture):
    return 'Picture' + piece_name(picture)


# The name of a picture that is an object of the scene itself.
def piece_name(picture):
    return ''.join(p.capitalize() for p in picture.split('_'))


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
    # The selection and answer highlight: a soft glow behind the sprite.
    write(os.path.join(t, 'SpriteHighlight.json'), {'objects': [{
        'name': 'SpriteHighlight',
        'components': [{'type': 'KitSprite', 'collection': 'pieces', 'sprite': 'highlight'},
                       {'type': 'SpriteHighlight'}]}]})
    # A found picture keeps its look: a glow around it and a small tick in the corner, so the
    # child still sees what was found.
    write(os.path.join(t, 'CorrectionMark.json'), {'objects': [
        {'name': 'CorrectionMark',
         'components': [{'type': 'KitSprite', 'collection': 'pieces', 'sprite': 'highlight'}]},
        {'name': 'Tick', 'parent': 'CorrectionMark', 'position': [0.3, -0.3, -0.01], 'scale': [0.42, 0.42, 1],
         'components': [{'type': 'KitSprite', 'collection': 'pieces', 'sprite': 'mark'}]}]})


def game_object(key, game, instructions=None):
    return {'name': 'Game', 'position': [0, 0, -10], 'components': [
        {'type': 'Camera', 'orthographicSize': 1},
        {'type': 'AudioSource'},
        dict({'type': game['type'], 'instructions': instructions or 'STR_INSTR_' + key,
              'explanationGamePurpose': 'STR_PURPOSE_' + key, 'explanationTip': 'STR_TIP_' + key}, **game),
        {'type': 'GamePointer'},
        {'type': 'TouchScreen'}]}


def background(picture):
    return {'name': 'Background', 'components': [
        {'type': 'SceneBackground', 'texBackground': 'backgrounds/' + picture}]}


# Something for the finger's ray to hit anywhere on screen, so that a dragged picture follows
# the finger also between the pieces.
def drag_plane():
    return {'name': 'DragPlane', 'position': [0, 0, 40], 'components': [
        {'type': 'BoxCollider', 'size': [40, 40, 0.1]}]}


def picture_object(name, picture, position, size=PICTURE_SIZE):
    return {'name': name, 'position': position, 'components': [
        {'type': 'KitSprite', 'collection': 'pictures', 'sprite': picture, 'scale': [size, size]},
        {'type': 'BoxCollider'}]}


def bucket_object(name, sprite, position, collection='buckets', scale=BUCKET_SCALE):
    return {'name': name, 'position': position, 'components': [
        {'type': 'KitSprite', 'collection': collection, 'sprite': sprite, 'scale': [scale, scale]},
        {'type': 'BoxCollider'}]}


def row(n, y, pitch, z):
    return [[round((i - (n - 1) / 2) * pitch, 3), y, z] for i in range(n)]


# ---- Schulte table, memory, reaction -----------------------------------------------------
# Schulte table: 2x2 with 1-4 for the youngest up to the classic 5x5 with 1-25. The field is
# kept clear of the instruction bubble at the bottom and of the screen's top edge.
def schulte(level):
    n = level + 2
    numbers = [{'name': f'N{i}', 'position': [0, -3, 0], 'components': [
        {'type': 'KitSprite', 'collection': 'numbers', 'sprite': f'n{i}'}, {'type': 'BoxCollider'}]}
        for i in range(1, n * n + 1)]
    # Five rows get the whole height between the bubble and the top edge: cards of 46 units.
    game = {'type': 'GameSchulteTable', 'columns': n, 'rows': n, 'fieldMaxWidth': 2.0, 'fieldMaxHeight': 1.6 if n >= 5 else 1.5,
            'tableCenterPos': [0, 0.2, 0], 'templateTileBg': {'template': 'TileBg'},
            'spritesCorrectSequence': [o['name'] for o in numbers]}
    return {'objects': [game_object('SCHULTE_TABLE', game), background('bg_beach')] + numbers}


# Memory: 4, 8, 12 and 16 cards; the grid stays square-ish so that the cards stay big.
MEMORY = [(4, 2), (8, 4), (12, 4), (16, 4)]


def memory(level):
    cards, columns = MEMORY[level]
    game = {'type': 'GameMemory', 'numCards': cards, 'numColumns': columns, 'fieldMaxWidth': 2.2,
            'fieldMaxHeight': 1.5, 'tableCenterPos': [0, 0.2, 0], 'audioFlipCard': 'flip_card',
            'audioWrongPair': 'wrong_pair',
            'templatesPictures': [{'template': template_name(p)} for p in PICTURES]}
    return {'objects': [game_object('MEMORY', game), background('bg_dusk_garden')]}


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
    return {'objects': [game_object('REACTION', game), background('bg_snowy_hill'), button]}


# ---- Correction task ---------------------------------------------------------------------
# From 6 tiles and two very different pictures (find the cat) up to 24 tiles and five types.
CORRECTION = [
    dict(columns=3, rows=2, types=2, pool=['cat', 'apple', 'car', 'sun'], mark='cat'),
    dict(columns=4, rows=3, types=3, pool=['cat', 'apple', 'car', 'sun', 'fish', 'ball'], mark=None),
    dict(columns=5, rows=4, types=4, pool=['cat', 'apple', 'car', 'sun', 'fish', 'ball', 'rocket', 'duck',
                                            'banana', 'teddy'], mark=None),
    dict(columns=6, rows=4, types=5, pool=['cat', 'dog', 'rabbit', 'bird', 'duck', 'fish', 'turtle', 'snail',
                                            'bee', 'frog', 'apple', 'strawberry', 'cherries', 'banana'], mark=None),
]


def correction(level):
    c = CORRECTION[level]
    game = {'type': 'GameCorrectionTask', 'columns': c['columns'], 'rows': c['rows'],
            # Clear of the corner buttons, the timer above the sample and the instruction bubble.
            'fieldMaxWidth': 2.0, 'fieldMaxHeight': 1.3, 'tableCenterPos': [0.25, 0.05, 0],
            'templateTileBg': {'template': 'TileBg'},
            'templateSprites': [{'template': template_name(p)} for p in c['pool']],
            'spriteTypesPerRound': c['types'],
            'pickRandomSpriteToMark': c['mark'] is None,
            'templateSpriteToMarkBg': {'template': 'ReqSpriteBg'},
            'templateSpriteHighlight': {'template': 'CorrectionMark'}}
    if c['mark']:
        game['templateSpriteToMark'] = {'template': template_name(c['mark'])}
    return {'objects': [game_object('CORRECTION', game), background('bg_orchard')]}


# ---- Recall subset -----------------------------------------------------------------------
# Two pictures among four, the same ones every round, up to five among twelve drawn anew from
# all shared pictures each round.
RECALL_SUBSET = [
    dict(subset=['cat', 'apple'], distracting=['car', 'sun']),
    dict(subset=['dog', 'ball', 'banana'], distracting=['boat', 'bird', 'strawberry']),
    dict(population=['cat', 'dog', 'fish', 'bird', 'frog', 'rabbit', 'apple', 'banana', 'ball', 'teddy',
                     'car', 'sun'], full=8, sub=3),
    dict(common=True, full=12, sub=5, ratio=3),
]


def recall_subset(level):
    r = RECALL_SUBSET[level]
    objects = []
    game = {'subsetDisplayInstructions': 'STR_INSTR_RECALL_SUBSET_MEMORIZE',
            'fullSetDisplayInstructions': 'STR_INSTR_RECALL_SUBSET_RECALL',
            'maxTableWidth': 2.2, 'maxTableHeight': 1.3,
            'templateSpriteHighlight': {'template': 'SpriteHighlight'}}
    if 'subset' in r:
        game['type'] = 'GameRecallSubsetPredefined'
        for kind in ('subset', 'distracting'):
            for p in r[kind]:
                objects.append(picture_object(piece_name(p), p, [0, -3, 0], 1))
        game['predefinedCorrectSubset'] = [piece_name(p) for p in r['subset']]
        game['predefinedDistracting'] = [piece_name(p) for p in r['distracting']]
    else:
        game['type'] = 'GameRecallSubsetGenerated'
        game['takeCommonSpritesSet'] = bool(r.get('common'))
        game['fullSetSize'] = r['full']
        game['correctSubsetSize'] = r['sub']
        if 'ratio' in r:
            game['columnsToRowsRatio'] = r['ratio']  # 12 pictures fill a 6 x 2 table
        names = []
        for p in r.get('population', []):
            names.append(piece_name(p))
            objects.append(picture_object(names[-1], p, [0, -3, 0], 1))
        game['spritesPopulationForRandomPick'] = names
    return {'objects': [game_object('RECALL_SUBSET', game, 'STR_INSTR_RECALL_SUBSET_MEMORIZE'),
                        background('bg_night_sky')] + objects}


# ---- Drag into buckets -------------------------------------------------------------------
# Each picture has one home a child knows: fruit in the basket, toy in the toy box, animals in
# their homes, vehicles in the garage, shapes in their outlines.
HOMES = {'apple': 'basket_fruit', 'ball': 'box_toys', 'dog': 'doghouse', 'bird': 'nest', 'fish': 'fishbowl',
         'rabbit': 'hutch', 'frog': 'pond', 'duck': 'pond', 'car': 'garage', 'teddy': 'box_toys',
         'circle': 'outline_circle', 'square': 'outline_square', 'triangle': 'outline_triangle',
         'star': 'outline_star', 'heart': 'outline_heart'}
DRAG = [
    dict(items=['apple', 'ball'], random_start=False),
    dict(items=['dog', 'bird', 'fish'], random_start=False),
    dict(items=['circle', 'square', 'triangle', 'star', 'heart'], random_start=False),
    # The pictures start in the wrong homes: the child swaps them into place.
    dict(items=['dog', 'bird', 'fish', 'rabbit', 'frog', 'car'], random_start=True),
]


def bucket_layout(n):
    if n <= 4:
        return row(n, 0.3, 0.62, Z_BUCKETS)
    top = (n + 1) // 2
    return row(top, 0.55, 0.62, Z_BUCKETS) + row(n - top, 0.05, 0.62, Z_BUCKETS)


def drag_scene(key, game, items, background_name, instructions=None):
    buckets = []
    sprites = []
    solution = []
    for i, (item, at) in enumerate(zip(items, bucket_layout(len(items)))):
        home = HOMES[item]
        bucket_name = 'Bucket' + ''.join(p.capitalize() for p in home.split('_'))
        scale = BUCKET_SCALE if not home.startswith('outline') else PICTURE_SIZE * 1.45
        buckets.append(bucket_object(bucket_name, home, at, scale=scale))
        solution.append({'sprite': piece_name(item), 'bucket': bucket_name})
    for name_at, item in zip(row(len(items), -0.42, 0.42, Z_SPRITES), items):
        sprites.append(picture_object(piece_name(item), item, name_at))
    game.update({'buckets': [b['name'] for b in buckets], 'solution': solution,
                 'templateSpriteHighlight': {'template': 'SpriteHighlight'},
                 'highlightScale': round(PICTURE_SIZE * 1.4, 3),
                 'bucketSlotOffset': [0, -0.03, -0.2]})
    return {'objects': [game_object(key, game, instructions), background(background_name), drag_plane()] +
            buckets + sprites}


def drag(level):
    d = DRAG[level]
    game = {'type': 'GameDragIntoBuckets', 'putRandomlyIntoBacketAtStart': d['random_start']}
    return drag_scene('DRAG_INTO_BUCKETS', game, d['items'], 'bg_playroom')


# ---- Recall buckets ----------------------------------------------------------------------
# Here the places carry no meaning (slots told apart by their shapes), so only memory helps:
# the arrangement is drawn anew each round; from Hard on the slots also change places.
RECALL_BUCKETS = [
    dict(items=['cat', 'ball'], recall_shuffle=False, start_shuffle=False, random_start=False),
    dict(items=['cat', 'ball', 'apple'], recall_shuffle=False, start_shuffle=False, random_start=False),
    dict(items=['cat', 'ball', 'apple', 'car'], recall_shuffle=True, start_shuffle=False, random_start=False),
    dict(items=['cat', 'ball', 'apple', 'car', 'fish'], recall_shuffle=True, start_shuffle=True, random_start=True),
]
SLOTS = ['slot_1', 'slot_2', 'slot_3', 'slot_4', 'slot']


def recall_buckets(level):
    r = RECALL_BUCKETS[level]
    n = len(r['items'])
    buckets = [bucket_object('Slot' + str(i + 1), SLOTS[i], at, collection='pieces', scale=0.42)
               for i, at in enumerate(bucket_layout(n))]
    sprites = [picture_object(piece_name(item), item, at)
               for at, item in zip(row(n, -0.42, 0.42, Z_SPRITES), r['items'])]
    game = {'type': 'GameRecallBuckets', 'buckets': [b['name'] for b in buckets],
            'solution': [{'sprite': s['name'], 'bucket': b['name']} for s, b in zip(sprites, buckets)],
            'templateSpriteHighlight': {'template': 'SpriteHighlight'},
            'highlightScale': round(PICTURE_SIZE * 1.4, 3), 'bucketSlotOffset': [0, 0, -0.2],
            'putRandomlyIntoBacketAtStart': r['random_start'], 'randomizeSolution': True,
            'reschuffleBucketsWhenRecalling': r['recall_shuffle'], 'reshuffleBucketsAtStart': r['start_shuffle'],
            'instructionToMemorize': 'STR_INSTR_RECALL_BUCKETS_MEMORIZE',
            'instructionToRecall': 'STR_INSTR_RECALL_BUCKETS_RECALL'}
    return {'objects': [game_object('RECALL_BUCKETS', game, 'STR_INSTR_RECALL_BUCKETS_MEMORIZE'),
                        background('bg_pond'), drag_plane()] + buckets + sprites}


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
    for base, make in [('SchulteTable', schulte), ('Memory', memory), ('Reaction', reaction),
                       ('Correction', correction), ('RecallSubset', recall_subset),
                       ('DragIntoBuckets', drag), ('RecallBuckets', recall_buckets)]:
        for level, suffix in enumerate(SUFFIXES):
            scene = make(level)
            scene['objects'].append(music())
            write(os.path.join(scenes, base + suffix + '.json'), scene)


if __name__ == '__main__':
    main()
