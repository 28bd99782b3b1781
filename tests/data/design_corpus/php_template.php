<?php
/* Šablona stránky produktu */
require_once __DIR__ . '/inc/db.php';
$produkt = nactiProdukt((int) $_GET['id']);
include 'inc/hlavicka.php';
?>
<div class="produkt">
  <h1><?php echo htmlspecialchars($produkt['nazev']); ?></h1>
  <p class="cena">Cena: <?php echo number_format($produkt['cena'], 0, ',', ' '); ?> Kč</p>
  <?php if ($produkt['skladem']): ?>
    <p class="skladem">Skladem, odesíláme do 24 hodin.</p>
  <?php else: ?>
    <p class="neni">Momentálně není skladem, dodání do dvou týdnů.</p>
  <?php endif; ?>
  <p>Popis výrobku najdete níže. Na všechny výrobky poskytujeme záruku dva roky.</p>
  <div class="popis"><?php echo $produkt['popis']; ?></div>
</div>
<?php include 'inc/paticka.php'; ?>
