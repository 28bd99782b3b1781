<?php
require 'config.php';
$title = "Kontakt";
?>
<!DOCTYPE html>
<html lang="cs">
<head>
  <meta charset="utf-8">
  <title><?php echo $title; ?> | Firma s.r.o.</title>
  <link rel="stylesheet" href="<?= $base ?>/css/style.css">
</head>
<body class="page-<?php echo $page; ?>">
  <header>
    <h1>Kontaktujte nás</h1>
    <?php include 'menu.php'; ?>
  </header>
  <main>
    <p>Zavolejte nám na číslo <strong>800 100 200</strong> nebo napište.</p>
    <ul>
      <?php foreach ($people as $p): ?>
      <li><?= htmlspecialchars($p['name']) ?></li>
      <?php endforeach; ?>
    </ul>
  </main>
  <footer><p>&copy; <?php echo date('Y'); ?> Firma</p></footer>
</body>
</html>
