C     Scales a vector; the notes below must read as text in the review:
C     <script>alert("x")</script> &amp; <b>bold</b>
C     Café naïve ÿ
      SUBROUTINE SCALE(N, A, X)
      INTEGER N, I
      REAL A,
     $     X(N)
      WRITE(*,*) '<i>scaling</i>', N
      DO 10 I = 1, N
         X(I) = A * X(I)
   10 CONTINUE
      RETURN
      END
