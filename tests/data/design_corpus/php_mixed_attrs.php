<!DOCTYPE html>
<html>
<head>
  <meta charset="utf-8">
  <title><?= $nadpis ?> - Městská knihovna</title>
</head>
<body class="<?= $prihlasen ? 'prihlasen' : 'host' ?>">
  <nav>
    <?php foreach ($menu as $url => $text): ?>
      <a href="<?= $url ?>" class="<?= $url == $aktualni ? 'aktivni' : '' ?>"><?= $text ?></a>
    <?php endforeach ?>
  </nav>
  <h1>Otevírací doba</h1>
  <table class="doba">
    <tr><th>Pondělí</th><td>9:00–18:00</td></tr>
    <tr><th>Středa</th><td>9:00–18:00</td></tr>
    <tr><th>Pátek</th><td>9:00–14:00</td></tr>
  </table>
  <p>Během letních prázdnin je knihovna otevřena pouze v pondělí a ve středu.</p>
  <p>Vrácení knih je možné také do schránky u hlavního vchodu.</p>
  <?php if (!$prihlasen) { ?><a href="prihlaseni.php">Přihlásit se</a><?php } ?>
</body>
</html>
